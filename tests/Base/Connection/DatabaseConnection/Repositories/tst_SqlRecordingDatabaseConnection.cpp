// The recording repository on copies of the sample databases: recordings are added and deleted
// whole, meta recordings change their members in one step, custom signal names are applied, and
// reading all recordings takes the same number of statements however many there are.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "RecordingTestSupport.h"

#include <QtTest>

using namespace quorin::tests;
using quorin::domain::types::ChamberId;
using quorin::domain::types::RecordingData;
using quorin::domain::types::RecordingProperty;
using quorin::domain::types::RecordsetComment;
using quorin::domain::types::TimeSpan;
using quorin::domain::types::UserId;

// Each test gets a fresh RecordingLayer opened on the samples generated once in initTestCase.
class tst_SqlRecordingDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addMapsSignalsInIdOrder();
    void roundTrip();
    void addIsAllOrNothing_data();
    void addIsAllOrNothing();
    void deleteRemovesEverything();
    void deleteFailureKeepsEverything();
    void membersReplacedInOneStep();
    void allRecordingsInFixedReads();
    void properties();

private:
    RecordingData recording(const QList<int>& signalIds, const QList<RecordingId>& members = {});
    int count(const QString& table, const QString& condition);

    SampleFiles samples_;
    std::unique_ptr<RecordingLayer> layer_;
};

void tst_SqlRecordingDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(samples_.generate());
}

void tst_SqlRecordingDatabaseConnection::init()
{
    layer_ = std::make_unique<RecordingLayer>();
    QVERIFY(layer_->open(samples_));
    // initialize runs before every test, so each one starts with prepared recording tables.
    QVERIFY(layer_->recordings.initialize());
}

void tst_SqlRecordingDatabaseConnection::cleanup()
{
    layer_.reset();
}

// Builds an unsaved recording (default id) of chamber 1 by user 1, an hour long, with report flags
// 7; the signals are taken from layer_ and keyed by id, and members makes it a meta recording.
RecordingData tst_SqlRecordingDatabaseConnection::recording(const QList<int>& signalIds,
                                                            const QList<RecordingId>& members)
{
    QMap<int, ChamberSignal> recorded;
    for (const int signal : signalIds)
        recorded.insert(signal, layer_->signal(signal));
    return RecordingData(RecordingId(), QStringLiteral("Run"), ChamberId(1), UserId(1), 10, testTime(0), testTime(3600),
                         true, false, QStringLiteral("info"), QString(), 7, recorded, members, true, 0);
}

int tst_SqlRecordingDatabaseConnection::count(const QString& table, const QString& condition)
{
    // Table and condition are pasted into the SQL as given, so only the literals these tests pass
    // are used.
    return layer_->base.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, condition)).toInt();
}

void tst_SqlRecordingDatabaseConnection::addMapsSignalsInIdOrder()
{
    // Signal ids are given out of order on purpose.
    RecordingData added = recording({12, 3, 7});
    QVERIFY(layer_->recordings.addRecording(added));
    // A successful add writes the new id back into added.
    QVERIFY(added.getId().getId() > 0);
    const QList<QVariantList> mapping = layer_->base.rows(
        QStringLiteral("SELECT signal_id, recordset_signal_column FROM recording_has_signal_column "
                       "WHERE recording_id = %1 ORDER BY signal_id")
            .arg(added.getId().getId()));
    // Columns are numbered from 1 in ascending signal id: 3 gets 1, 7 gets 2 and 12 gets 3.
    QCOMPARE(mapping, (QList<QVariantList>{{3, 1}, {7, 2}, {12, 3}}));
}

void tst_SqlRecordingDatabaseConnection::roundTrip()
{
    RecordingData added = recording({1, 3, 7});
    QVERIFY(layer_->recordings.addRecording(added));
    // A custom name for one signal of the chamber; the others keep the catalogue's names.
    layer_->chamber.setChamberCustomSignalNames(ChamberId(1), {{SignalId(3), QStringLiteral("Moisture")}});
    const QSharedPointer<RecordingData> read = layer_->recordings.getRecordingData(added.getId());
    QVERIFY(!read.isNull());
    QCOMPARE(read->getRecordedSignals().value(3).getName(), QStringLiteral("Moisture"));
    QCOMPARE(read->getRecordedSignals().value(1).getName(), QStringLiteral("Temperature"));
    QCOMPARE(read->getRecordedSignals().value(7).getName(), QStringLiteral("Seven"));
    QCOMPARE(read->getStartTime(), added.getStartTime());
    QCOMPARE(read->getReportFlags(), 7u);
    QCOMPARE(read->getName(), QStringLiteral("Run"));
    QVERIFY(read->getFreeText().isEmpty());
    // The recording built by recording() counts as chamber 1's active one.
    QCOMPARE(layer_->recordings.getActiveRecording(ChamberId(1)), added.getId());
    QVERIFY(layer_->recordings.hasRecordings(ChamberId(1)));
}

void tst_SqlRecordingDatabaseConnection::addIsAllOrNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("signalCount");
    // No trigger here: 49 signals alone make the add fail.
    QTest::newRow("too many signals") << QString() << 49;
    // Only the mapping for signal 3 is refused, so mappings of the other signals may already be
    // written when it fires; the counts show nothing is left behind.
    QTest::newRow("mapping refused")
        << QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON recording_has_signal_column WHEN NEW.signal_id = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        << 3;
    // Refusing the member rows must also undo the recording row and its signal mappings.
    QTest::newRow("members refused")
        << QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON meta_recording_has_recording "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        << 3;
}

void tst_SqlRecordingDatabaseConnection::addIsAllOrNothing()
{
    QFETCH(QString, trigger);
    QFETCH(int, signalCount);
    if (!trigger.isEmpty())
        QVERIFY(layer_->base.exec(trigger));
    // Added after the trigger is created but still succeeds: it has no members and no signal 3.
    RecordingData member = recording({1});
    QVERIFY(layer_->recordings.addRecording(member));
    const int recordingsBefore = count(QStringLiteral("recording"), QStringLiteral("1"));
    const int mappingsBefore = count(QStringLiteral("recording_has_signal_column"), QStringLiteral("1"));
    QList<int> signalIds = {1, 2, 3};
    // Pads the list with ids from 100 upward until it holds signalCount ids; with 3 nothing is
    // added.
    for (int signal = 100; signalIds.size() < signalCount; ++signal)
        signalIds.append(signal);
    RecordingData added = recording(signalIds.mid(0, signalCount), {member.getId()});
    if (signalCount > 3) {
        // For the oversized case the signals are default ChamberSignal values rather than ones
        // asked from layer_.
        QMap<int, ChamberSignal> many;
        for (const int signal : signalIds)
            many.insert(signal, ChamberSignal());
        added.setRecordedSignals(many);
    }
    QVERIFY(!layer_->recordings.addRecording(added));
    // A failed add leaves the id at 0.
    QCOMPARE(added.getId().getId(), 0);
    QCOMPARE(count(QStringLiteral("recording"), QStringLiteral("1")), recordingsBefore);
    QCOMPARE(count(QStringLiteral("recording_has_signal_column"), QStringLiteral("1")), mappingsBefore);
    // Every member row with a nonzero meta id must point at an existing recording, so the failed
    // meta add left no orphaned member rows.
    QCOMPARE(count(QStringLiteral("meta_recording_has_recording"), QStringLiteral("meta_recording_id <> 0")),
             count(QStringLiteral("meta_recording_has_recording"), QStringLiteral("meta_recording_id IN (SELECT id FROM recording)")));
}

void tst_SqlRecordingDatabaseConnection::deleteRemovesEverything()
{
    RecordingData member = recording({1});
    QVERIFY(layer_->recordings.addRecording(member));
    RecordingData meta = recording({1, 3}, {member.getId()});
    QVERIFY(layer_->recordings.addRecording(meta));
    // One recordset of the member, signal 1 at 20, which then gets a comment.
    Recordset commented = layer_->recordset(member.getId(), testTime(0), {{1, 20.0f}});
    QVERIFY(layer_->recordsets.addRecordset(commented));
    QVERIFY(layer_->recordsets.addRecordsetComment(RecordsetComment(testTime(1), UserId(1), commented.getId(), "x")));
    QCOMPARE(layer_->recordsets.getRecordsets(member.getId(), TimeSpan(), -1).size(), 1);

    // The member has a comment and belongs to a meta recording: both go with it.
    QVERIFY(layer_->recordings.deleteRecording(member.getId()));
    const QString id = QString::number(member.getId().getId());
    QCOMPARE(count(QStringLiteral("recording"), QStringLiteral("id = ") + id), 0);
    QCOMPARE(count(QStringLiteral("record_set"), QStringLiteral("recording_id = ") + id), 0);
    QCOMPARE(count(QStringLiteral("record_set_comment"), QStringLiteral("recordset_id = %1").arg(commented.getId().getId())), 0);
    QCOMPARE(count(QStringLiteral("recording_has_signal_column"), QStringLiteral("recording_id = ") + id), 0);
    QCOMPARE(count(QStringLiteral("meta_recording_has_recording"), QStringLiteral("recording_id = ") + id), 0);
    QVERIFY(layer_->recordsets.getRecordsets(member.getId(), TimeSpan(), -1).isEmpty());
    QVERIFY(layer_->recordings.getMetaRecordingSubRecordings(meta.getId()).isEmpty());

    // A new recording that gets the same id starts from nothing held.
    QVERIFY(layer_->recordings.deleteRecording(meta.getId()));
    RecordingData again = recording({3});
    QVERIFY(layer_->recordings.addRecording(again));
    // The new recording shows only its own signal 3 and no recordsets, even if it reuses a deleted
    // id.
    QCOMPARE(layer_->recordsets.getRecordingSignals(again.getId()).keys(), QList<int>{3});
    QVERIFY(layer_->recordsets.getRecordsets(again.getId(), 0, 0, -1).isEmpty());
}

void tst_SqlRecordingDatabaseConnection::deleteFailureKeepsEverything()
{
    RecordingData added = recording({1});
    QVERIFY(layer_->recordings.addRecording(added));
    Recordset row = layer_->recordset(added.getId(), testTime(0), {{1, 20.0f}});
    QVERIFY(layer_->recordsets.addRecordset(row));
    // The trigger blocks deleting the recording row itself, after its dependent rows were already
    // reached.
    QVERIFY(layer_->base.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON recording "
                                             "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    // ignoreMessage fails the test if this exact warning is not emitted.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Can't delete recording %1: Can't delete recording's "
                                                                 "recordsets").arg(added.getId().getId())));
    QVERIFY(!layer_->recordings.deleteRecording(added.getId()));
    const QString id = QString::number(added.getId().getId());
    QCOMPARE(count(QStringLiteral("recording"), QStringLiteral("id = ") + id), 1);
    // The recordset is still there, so the recordset deletion was undone with the rest.
    QCOMPARE(count(QStringLiteral("record_set"), QStringLiteral("recording_id = ") + id), 1);
    QCOMPARE(count(QStringLiteral("recording_has_signal_column"), QStringLiteral("recording_id = ") + id), 1);
    QCOMPARE(layer_->recordsets.getRecordsets(added.getId(), TimeSpan(), -1).size(), 1);
}

void tst_SqlRecordingDatabaseConnection::membersReplacedInOneStep()
{
    QList<RecordingId> members;
    for (int i = 0; i < 3; ++i) {
        RecordingData member = recording({1});
        QVERIFY(layer_->recordings.addRecording(member));
        members.append(member.getId());
    }
    // The meta recording starts with the first two members.
    RecordingData meta = recording({1}, members.mid(0, 2));
    QVERIFY(layer_->recordings.addRecording(meta));
    QCOMPARE(layer_->recordings.getMetaRecordingSubRecordings(meta.getId()), members.mid(0, 2));
    // A failing insert keeps the old members.
    QVERIFY(layer_->base.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON meta_recording_has_recording "
                                             "WHEN NEW.recording_id = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  .arg(members.at(2).getId())));
    // The new list includes the refused third member, so the replacement fails as a whole.
    QVERIFY(!layer_->recordings.setMetaRecordingSubRecordings(meta.getId(), members.mid(1)));
    QCOMPARE(layer_->recordings.getMetaRecordingSubRecordings(meta.getId()), members.mid(0, 2));
    QVERIFY(layer_->base.exec(QStringLiteral("DROP TRIGGER refuse")));
    // Once the trigger is gone the same list is stored in the given order.
    QVERIFY(layer_->recordings.setMetaRecordingSubRecordings(meta.getId(), members.mid(1)));
    QCOMPARE(layer_->recordings.getMetaRecordingSubRecordings(meta.getId()), members.mid(1));
    QVERIFY(layer_->recordings.deleteMetaRecordingSubRecordings(meta.getId()));
    QVERIFY(layer_->recordings.getMetaRecordingSubRecordings(meta.getId()).isEmpty());
}

void tst_SqlRecordingDatabaseConnection::allRecordingsInFixedReads()
{
    // Wraps the main connection and counts the reads made through it.
    CountingConnection counting(layer_->base.main());
    SqlRecordsetDatabaseConnection recordsets;
    SqlRecordingDatabaseConnection recordings;
    // Fresh repositories wired to the counting connection, so every statement they run is counted.
    QVERIFY(recordsets.setDependencies(&counting, &layer_->base.configuration, &layer_->chamber));
    QVERIFY(recordings.setDependencies(&counting, &layer_->chamber, &recordsets));
    layer_->chamber.setChamberCustomSignalNames(ChamberId(1), {{SignalId(3), QStringLiteral("Moisture")}});
    // Resets the counter, reads everything, and returns the read count with the result.
    const auto readsForAll = [&]() {
        counting.reset();
        const QList<QSharedPointer<RecordingData>> all = recordings.getAllRecordingData();
        return qMakePair(counting.reads(), all);
    };
    RecordingData first = recording({3, 7});
    QVERIFY(recordings.addRecording(first));
    const auto few = readsForAll();
    for (int i = 0; i < 5; ++i) {
        RecordingData more = recording({1, 3}, {first.getId()});
        QVERIFY(recordings.addRecording(more));
    }
    const auto many = readsForAll();
    // Six recordings take the same number of reads as one.
    QCOMPARE(many.first, few.first);
    QCOMPARE(many.second.size(), few.second.size() + 5);
    // The bulk reads give what the single reads give.
    for (const QSharedPointer<RecordingData>& recording : many.second)
        QCOMPARE(*recording, *recordings.getRecordingData(recording->getId()));
    // The last recording read is one of the meta recordings, with first as its only member, and
    // the custom name applies there too.
    QCOMPARE(many.second.last()->getMemberRecordings(), QList<RecordingId>{first.getId()});
    QCOMPARE(many.second.last()->getRecordedSignals().value(3).getName(), QStringLiteral("Moisture"));
}

void tst_SqlRecordingDatabaseConnection::properties()
{
    RecordingData added = recording({1});
    QVERIFY(layer_->recordings.addRecording(added));
    QVERIFY(layer_->recordings.archiveRecording(added.getId()));
    QCOMPARE(layer_->recordings.getRecordingProperty(added.getId(), RecordingProperty::IS_ARCHIVED).toInt(), 1);
    QVERIFY(layer_->recordings.restoreRecording(added.getId()));
    QVERIFY(!layer_->recordings.getRecordingData(added.getId())->isArchived());
    // setRecordingProperty writes only the named field, here the end time.
    added.setEndTime(testTime(7200));
    QVERIFY(layer_->recordings.setRecordingProperty(added, RecordingProperty::END_TIME));
    QCOMPARE(layer_->recordings.getRecordingData(added.getId())->getEndTime(), testTime(7200));
    added.setName(QStringLiteral("Renamed"));
    added.setActive(false);
    QVERIFY(layer_->recordings.updateRecordingProperties(added));
    const QSharedPointer<RecordingData> read = layer_->recordings.getRecordingData(added.getId());
    QCOMPARE(read->getName(), QStringLiteral("Renamed"));
    QVERIFY(!read->isActive());
    // The active recording reported must match the row the table marks active after added was made
    // inactive.
    QCOMPARE(layer_->recordings.getActiveRecording(ChamberId(1)).getId(),
             layer_->base.value(QStringLiteral("SELECT id FROM recording WHERE chamber_id = 1 AND is_active = 1")).toInt());

    // Never given dependencies, so initialize and addRecording each fail and each report
    // CONNECTION_NOT_SET.
    SqlRecordingDatabaseConnection unwired;
    QSignalSpy errors(&unwired, &SqlRecordingDatabaseConnection::error);
    QVERIFY(!unwired.initialize());
    QVERIFY(!unwired.addRecording(added));
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::CONNECTION_NOT_SET,
                                             DatabaseConnectionError::CONNECTION_NOT_SET}));
}

QTEST_GUILESS_MAIN(tst_SqlRecordingDatabaseConnection)
#include "tst_SqlRecordingDatabaseConnection.moc"
