/*
 * Unit tests for the domain identifier types: comparison of the two-part AlarmId and
 * ChamberTypeId, implicit int conversion of CameraId, the 64-bit range of RecordsetId, meta-type
 * registration under namespace-qualified names, and a round trip through QVariant.
 */
#include "Domain/Types/AlarmId.h"
#include "Domain/Types/CameraId.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/MetaTypeRegistration.h"
#include "Domain/Types/ProgramSection.h"
#include "Domain/Types/RecordsetId.h"

#include <QtTest>

#include <algorithm>

using namespace quorin::domain::types;

class tst_Identifiers : public QObject
{
    Q_OBJECT

private slots:
    void alarmIdComparesBothParts_data();
    void alarmIdComparesBothParts();
    void chamberTypeIdComparesBothParts();
    void intConvertibleIds();
    void recordsetIdHoldsSixtyFourBits();
    void registeredUnderFullNames_data();
    void registeredUnderFullNames();
    void travelsThroughVariants();
};

void tst_Identifiers::alarmIdComparesBothParts_data()
{
    QTest::addColumn<AlarmId>("lhs");
    QTest::addColumn<AlarmId>("rhs");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("less");

    // The first part decides first, so AlarmId(3, 9) < AlarmId(4, 0). The second part breaks ties,
    // so AlarmId(4, 0) < AlarmId(4, 1).
    QTest::newRow("same") << AlarmId(4, 1) << AlarmId(4, 1) << true << false;
    QTest::newRow("flag differs") << AlarmId(4, 0) << AlarmId(4, 1) << false << true;
    QTest::newRow("id decides before flag") << AlarmId(3, 9) << AlarmId(4, 0) << false << true;
    QTest::newRow("greater id") << AlarmId(5, 0) << AlarmId(4, 9) << false << false;
}

void tst_Identifiers::alarmIdComparesBothParts()
{
    QFETCH(AlarmId, lhs);
    QFETCH(AlarmId, rhs);
    QFETCH(bool, equal);
    QFETCH(bool, less);

    QCOMPARE(lhs == rhs, equal);
    QCOMPARE(lhs != rhs, !equal);
    QCOMPARE(lhs < rhs, less);
    // Greater is expected exactly when the ids are neither equal nor less, so all four operators
    // form one consistent order.
    QCOMPARE(lhs > rhs, !equal && !less);
}

void tst_Identifiers::chamberTypeIdComparesBothParts()
{
    QVERIFY(ChamberTypeId(7, 1) == ChamberTypeId(7, 1));
    QVERIFY(ChamberTypeId(7, 1) != ChamberTypeId(7, 2));
    QVERIFY(ChamberTypeId(7, 1) != ChamberTypeId(8, 1));
    // As with AlarmId, the type id decides first (7 before 8, though 9 > 1), and the second part
    // only breaks ties.
    QVERIFY(ChamberTypeId(7, 9) < ChamberTypeId(8, 1));
    QVERIFY(ChamberTypeId(7, 1) < ChamberTypeId(7, 2));
    // Both parts are unsigned 64-bit values.
    QCOMPARE(ChamberTypeId(quint64(1) << 40, 0).getTypeId(), quint64(1) << 40);
}

void tst_Identifiers::intConvertibleIds()
{
    // CameraId converts from and to int in both directions and compares directly with int
    // literals.
    CameraId camera = 3;
    QCOMPARE(int(camera), 3);
    QVERIFY(camera == CameraId(3));
    QVERIFY(camera == 3);
    QVERIFY(camera != 4);
    camera = 8;
    QCOMPARE(int(camera), 8);
}

void tst_Identifiers::recordsetIdHoldsSixtyFourBits()
{
    // 2^40 + 5 would collapse to 5 if the id were cut to 32 bits, so the inequality with
    // RecordsetId(5) shows that no bits are lost.
    const qint64 large = (qint64(1) << 40) + 5;
    QCOMPARE(RecordsetId(large).getId(), large);
    QVERIFY(RecordsetId(large) != RecordsetId(5));
}

void tst_Identifiers::registeredUnderFullNames_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QByteArray>("name");

    // Registration happens in the data slot because QtTest runs it before the test slot, so the
    // ids collected here are the registered ones.
    registerMetaTypes();
    QTest::newRow("ChamberId") << qMetaTypeId<ChamberId>() << QByteArray("quorin::domain::types::ChamberId");
    QTest::newRow("AlarmId") << qMetaTypeId<AlarmId>() << QByteArray("quorin::domain::types::AlarmId");
    QTest::newRow("ProgramSection") << qMetaTypeId<ProgramSection>()
                                    << QByteArray("quorin::domain::types::ProgramSection");
}

void tst_Identifiers::registeredUnderFullNames()
{
    QFETCH(int, typeId);
    QFETCH(QByteArray, name);

    // Both directions are checked: the id maps to the fully qualified name, and that name maps
    // back to the same id.
    QCOMPARE(QByteArray(QMetaType::typeName(typeId)), name);
    QCOMPARE(QMetaType::type(name.constData()), typeId);
}

void tst_Identifiers::travelsThroughVariants()
{
    const QVariant variant = QVariant::fromValue(ChamberTypeId(7, 2));
    QCOMPARE(variant.value<ChamberTypeId>(), ChamberTypeId(7, 2));
}

QTEST_GUILESS_MAIN(tst_Identifiers)
#include "tst_Identifiers.moc"
