// Rows of old application_user and application_alarm tables.

#include "RowConverterTestSupport.h"
#include "UserAndAlarmConverters.h"

#include <QtTest>

#include <memory>

using namespace rowconvertertest;

namespace {

// Builds the named converter for its table from the source column list; any other name gives
// nullptr, which `alarms()` checks before it uses the result.
std::unique_ptr<InsertDefaultData> makeConverter(const QString& name, const QStringList& columns)
{
    if (name == QLatin1String("ApplicationUserConverterFromVersion18"))
        return std::make_unique<ApplicationUserConverterFromVersion18>(QStringLiteral("application_user"), columns);
    if (name == QLatin1String("ApplicationAlarmConverterFromVersion9"))
        return std::make_unique<ApplicationAlarmConverterFromVersion9>(QStringLiteral("application_alarm"), columns);
    if (name == QLatin1String("ApplicationAlarmConverterFromVersion16"))
        return std::make_unique<ApplicationAlarmConverterFromVersion16>(QStringLiteral("application_alarm"), columns);
    return nullptr;
}

// The five argument columns of the current alarm table; version 9 tables lack them, along with the
// argument count.
const QStringList shortDescriptionArguments{"short_desc_arg_1", "short_desc_arg_2", "short_desc_arg_3",
                                            "short_desc_arg_4", "short_desc_arg_5"};

// An alarm as an old table holds it; `type` and `active` as the SQLite driver hands them out.
QVariantMap alarm(const QVariant& type, const QVariant& active)
{
    // An alarm with a single argument: the count is 1, and only `short_desc_arg_1` has an entry in
    // the map, while the other four argument columns have none.
    return {{"id", qlonglong(11)},
            {"alarm_timestamp", QStringLiteral("2021-03-04 05:06:07")},
            {"alarm_type", type},
            {"is_active", active},
            {"alarm_status", qlonglong(1)},
            {"user_id", qlonglong(2)},
            {"alarm_name", QStringLiteral("Door open")},
            {"short_description", QStringLiteral("Door %1 open")},
            {"num_short_desc_args", qlonglong(1)},
            {"description", QStringLiteral("The chamber door is open")},
            {"chamber_id", qlonglong(3)},
            {"short_desc_arg_1", QStringLiteral("front")}};
}

} // namespace

class tst_UserAndAlarmConverters : public QObject
{
    Q_OBJECT

private slots:
    void users_data();
    void users();
    void alarms_data();
    void alarms();
};

void tst_UserAndAlarmConverters::users_data()
{
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QVariantMap>("expected");

    // The target layout; each case below builds its source row in some variant of it.
    const QStringList current = applicationUserColumns();
    // The hash and salt include the bytes 0x00, 0xff and 0x7f, so the blobs must come through byte
    // for byte, and the expiration time is a typed null string.
    const QVariantMap user{{"id", qlonglong(1)},
                           {"login_name", QStringLiteral("admin")},
                           {"mail_address", QStringLiteral("admin@example.org")},
                           {"password_hash", QByteArray("\x01\x02\xff\x00\x7f", 5)},
                           {"password_salt", QByteArray("\x00\x10", 2)},
                           {"password_creation_time", QStringLiteral("2020-01-01 00:00:00")},
                           {"password_is_temporary", qlonglong(0)},
                           {"password_expiration_time", QVariant(QVariant::String)},
                           {"user_level", qlonglong(3)},
                           {"number_failed_login_attempts", qlonglong(2)},
                           {"number_failed_security_question_attempts", qlonglong(7)},
                           {"is_banned", qlonglong(0)},
                           {"is_deleted", qlonglong(0)},
                           {"first_name", QStringLiteral("Ada")},
                           {"last_name", QStringLiteral("Lovelace")}};
    // The only change expected: the failed security answer count goes from 7 back to 0.
    const QVariantMap converted = merged(user, {{"number_failed_security_question_attempts", 0}});

    QTest::newRow("failed security answers start again at 0") << current << rowOf(current, user) << converted;
    // Reversing the source columns leaves the expected output unchanged, so values are matched by
    // column name, not by position.
    QTest::newRow("columns in reverse order") << reversed(current) << rowOf(reversed(current), user) << converted;

    // An older table without the names and the counter: the output lacks the names but still holds
    // the counter at 0.
    const QStringList older =
        except(current, {"first_name", "last_name", "number_failed_security_question_attempts"});
    QTest::newRow("an older table without names and counter")
        << older << rowOf(older, user) << without(converted, {"first_name", "last_name"});

    // The source column `security_answer` does not appear in the expected output.
    const QStringList withExtra = QStringList(current) << "security_answer";
    QVariantMap userWithExtra = user;
    userWithExtra.insert("security_answer", QStringLiteral("blue"));
    QTest::newRow("an extra old column is dropped") << withExtra << rowOf(withExtra, userWithExtra) << converted;
}

void tst_UserAndAlarmConverters::users()
{
    QFETCH(QStringList, sourceColumns);
    QFETCH(QVariantList, row);
    QFETCH(QVariantMap, expected);

    const std::unique_ptr<InsertDefaultData> subject =
        makeConverter(QStringLiteral("ApplicationUserConverterFromVersion18"), sourceColumns);
    // Each case is a single row, checked against the current user columns and the insert
    // statement.
    checkRows(*subject, {row}, {expected}, applicationUserColumns(), applicationUserStatement());
}

void tst_UserAndAlarmConverters::alarms_data()
{
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<QVariantMap>>("expected");

    const QStringList current = applicationAlarmColumns();
    // Version 9 columns: the current ones minus the five arguments and their count.
    const QStringList version9 = except(current, QStringList(shortDescriptionArguments) << "num_short_desc_args");
    // Every version 9 case expects an argument count of 0.
    const QVariantMap noArguments{{"num_short_desc_args", 0}};

    {
        // Type 1 and active, taken through the version 9 converter.
        const QVariantMap old = alarm(qlonglong(1), qlonglong(1));
        // Expected: the same alarm without its argument columns and with the count at 0, so
        // `short_desc_arg_1` disappears from the output.
        QTest::newRow("version 9: a table without argument columns")
            << "ApplicationAlarmConverterFromVersion9" << version9 << QList<QVariantList>{rowOf(version9, old)}
            << QList<QVariantMap>{merged(without(old, shortDescriptionArguments), noArguments)};

        // Unexpectedly filled arguments are not trusted.
        const QVariantMap filled = merged(old, {{"short_desc_arg_2", QStringLiteral("rear")}, {"num_short_desc_args", qlonglong(2)}});
        // Even with a current layout, a second argument and a count of 2, the version 9 converter
        // drops all arguments and sets the count to 0.
        QTest::newRow("version 9: filled arguments are cleared")
            << "ApplicationAlarmConverterFromVersion9" << current << QList<QVariantList>{rowOf(current, filled)}
            << QList<QVariantMap>{merged(without(filled, shortDescriptionArguments), noArguments)};
        // The reverse order of columns gives the same result, so arguments are found by name.
        QTest::newRow("version 9: columns in reverse order")
            << "ApplicationAlarmConverterFromVersion9" << reversed(current)
            << QList<QVariantList>{rowOf(reversed(current), filled)}
            << QList<QVariantMap>{merged(without(filled, shortDescriptionArguments), noArguments)};
    }

    const QString v16 = QStringLiteral("ApplicationAlarmConverterFromVersion16");
    // Adds a one-row case for the version 16 converter, in which the output equals the source
    // alarm except for `is_active`, which must become `expectedActive`.
    const auto addVersion16 = [&](const char* tag, const QStringList& columns, const QVariant& type,
                                  const QVariant& active, const QVariant& expectedActive) {
        const QVariantMap old = alarm(type, active);
        QTest::newRow(tag) << v16 << columns << QList<QVariantList>{rowOf(columns, old)}
                           << QList<QVariantMap>{merged(old, {{"is_active", expectedActive}})};
    };
    // Program events (type 2) come out inactive; everything else keeps its state.
    addVersion16("version 15: program event", current, qlonglong(2), qlonglong(1), false);
    // Type 2 given as an int, as text "2" and as the real 2.0 each count as a program event, so
    // the type is compared by its numeric value whatever its storage class.
    addVersion16("version 15: program event as int", current, 2, qlonglong(1), false);
    addVersion16("version 15: program event as text", current, QStringLiteral("2"), qlonglong(1), false);
    addVersion16("version 15: program event as real", current, 2.0, qlonglong(1), false);
    // An event that is already inactive stays inactive.
    addVersion16("version 15: program event already inactive", current, qlonglong(2), qlonglong(0), false);
    // Any type other than 2, including 3 and 0, leaves the stored state alone.
    addVersion16("version 15: other type keeps its state", current, qlonglong(3), qlonglong(1), qlonglong(1));
    addVersion16("version 15: type 0 keeps its state", current, qlonglong(0), qlonglong(1), qlonglong(1));
    // A plain null and a typed null for the type both keep the state.
    addVersion16("version 15: NULL type keeps its state", current, QVariant(), qlonglong(1), qlonglong(1));
    addVersion16("version 15: typed NULL type keeps its state", current, QVariant(QVariant::LongLong), qlonglong(1),
                  qlonglong(1));
    // Text that is no number, such as "two", is not read as type 2.
    addVersion16("version 15: non-numeric type keeps its state", current, QStringLiteral("two"), qlonglong(1),
                  qlonglong(1));
    // Cut to 32 bits, 2^32 + 2 would read as 2.
    addVersion16("version 15: type 2^32 + 2 keeps its state", current, qlonglong(4294967298), qlonglong(1), qlonglong(1));
    // The converter finds `is_active` by its name, as the reversed layout shows.
    addVersion16("version 12: columns in reverse order", reversed(current), qlonglong(2), qlonglong(1), false);
    // A null `is_active` on a type other than 2 stays null.
    addVersion16("version 12: other type, reverse order", reversed(current), qlonglong(4), QVariant(), QVariant());
    // When the source has no `is_active` column, a program event still comes out with `is_active`
    // false.
    addVersion16("no is_active column: program event", except(current, "is_active"), qlonglong(2), QVariant(), false);
    // Here the other type yields a null `is_active`, because the expected map sets it to an
    // invalid QVariant.
    addVersion16("no is_active column: other type", except(current, "is_active"), qlonglong(4), QVariant(), QVariant());

    {
        // Without an `alarm_type` column no alarm counts as a program event, so the output equals
        // the source alarm.
        const QStringList untyped = except(current, "alarm_type");
        const QVariantMap old = alarm(QVariant(), qlonglong(1));
        QTest::newRow("no alarm_type column keeps the state")
            << v16 << untyped << QList<QVariantList>{rowOf(untyped, old)} << QList<QVariantMap>{old};
    }
    {
        // Two rows in one converter run: the first is made inactive and the second comes out
        // untouched, so nothing carries over from one row to the next.
        const QVariantMap program = alarm(qlonglong(2), qlonglong(1));
        const QVariantMap other = alarm(qlonglong(3), qlonglong(1));
        QTest::newRow("one program event does not touch the next alarm")
            << v16 << current << QList<QVariantList>{rowOf(current, program), rowOf(current, other)}
            << QList<QVariantMap>{merged(program, {{"is_active", false}}), other};
    }
}

void tst_UserAndAlarmConverters::alarms()
{
    QFETCH(QString, converter);
    QFETCH(QStringList, sourceColumns);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<QVariantMap>, expected);

    // A name this test does not know gives nullptr, and QVERIFY stops the row before it is used.
    const std::unique_ptr<InsertDefaultData> subject = makeConverter(converter, sourceColumns);
    QVERIFY(subject);
    checkRows(*subject, rows, expected, applicationAlarmColumns(), applicationAlarmStatement());
}

QTEST_GUILESS_MAIN(tst_UserAndAlarmConverters)
#include "tst_UserAndAlarmConverters.moc"
