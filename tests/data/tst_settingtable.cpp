// The described settings walked for every model: each one the model takes
// goes through the bridge into the emulated mouse and is read back from the
// mouse by a fresh open with no local files; each one it does not take
// answers "not supported" and reaches no mouse.
#include "support/BridgeFixture.h"

#include "data/SettingTable.h"
#include "emulator/EmulatedCatalog.h"
#include "model/ProductTable.h"

#include <QDir>
#include <QtTest>

namespace {

constexpr USHORT kVid = 0x3A5E;
using Outcome = DCDataHandle::SettingOutcome;

// A value the setting takes that differs from `current`.
int anotherValue(const SettingTable::Setting &setting, int current)
{
    if (setting.kind == SettingTable::Kind::Range) {
        const int middle = (setting.minimum + setting.maximum) / 2;
        return middle != current ? middle : setting.maximum;
    }
    for (const SettingTable::Choice &c : setting.choices)
        if (c.value != current)
            return c.value;
    return current;
}

// A value the setting does not take.
int refusedValue(const SettingTable::Setting &setting)
{
    if (setting.kind == SettingTable::Kind::Range)
        return setting.maximum + 1;
    int value = -1;
    while (SettingTable::accepts(setting, value))
        --value;
    return value;
}

} // namespace

class TestSettingTable : public QObject
{
    Q_OBJECT
private slots:
    void wordsAndValues();
    void everyModel_data();
    void everyModel();
};

void TestSettingTable::wordsAndValues()
{
    for (const SettingTable::Setting &s : SettingTable::all()) {
        QVERIFY2(SettingTable::find(QLatin1String(s.id)) == &s, s.id);
        if (s.kind == SettingTable::Kind::Range) {
            QVERIFY(s.minimum < s.maximum);
            continue;
        }
        // Every choice's word parses back to its value, and only to it.
        for (const SettingTable::Choice &c : s.choices) {
            int value = -100;
            QVERIFY(SettingTable::parse(s, QLatin1String(c.word), &value));
            QCOMPARE(value, c.value);
            QCOMPARE(SettingTable::word(s, c.value), QLatin1String(c.word));
        }
    }
    const SettingTable::Setting *rate = SettingTable::find(QStringLiteral("rate"));
    QVERIFY(rate);
    int value = -1;
    QVERIFY(!SettingTable::parse(*rate, QStringLiteral("333"), &value));
    QCOMPARE(value, -1);
    QCOMPARE(SettingTable::valuesText(*rate), QStringLiteral("125, 250, 500 or 1000"));
    const SettingTable::Setting *brightness = SettingTable::find(QStringLiteral("screen-brightness"));
    QVERIFY(brightness);
    QVERIFY(!SettingTable::parse(*brightness, QStringLiteral("4"), &value));
    QVERIFY(!SettingTable::parse(*brightness, QStringLiteral("bright"), &value));
    QVERIFY(SettingTable::parse(*brightness, QStringLiteral("5"), &value));
    QCOMPARE(value, 5);
    QVERIFY(!SettingTable::find(QStringLiteral("cpi")));
}

void TestSettingTable::everyModel_data()
{
    QTest::addColumn<QString>("model");
    for (const ProductInfo *p = Products::begin(); p != Products::end(); ++p)
        QTest::newRow(p->name) << QString::fromLatin1(p->name);
}

void TestSettingTable::everyModel()
{
    QFETCH(QString, model);
    const ProductInfo *product = Products::byName(model);
    BridgeFixture b;
    EmulatedDevices devices;
    QString error;
    QVERIFY2(EmulatedCatalog::create(model, &devices, &error), qPrintable(error));
    for (const auto &device : devices)
        b.bus.plug(device);
    auto open = [&] {
        QVERIFY(b.call("slot_OpenDevice", Q_ARG(USHORT, product->wiredPid), Q_ARG(USHORT, kVid)));
        b.sync();
        QCOMPARE(b.args("sig_OpenDeviceResult").value(0).value(0).toBool(), true);
    };
    open();
    QCOMPARE(b.warnings(), QList<int>{});

    int taken = 0;
    for (const SettingTable::Setting &setting : SettingTable::all()) {
        const QString id = QLatin1String(setting.id);
        b.clear();
        Outcome wrote = Outcome::NoMouse;
        Outcome read = Outcome::NoMouse;
        int held = -1;
        if (!setting.takes(product->mouseType)) {
            b.onWorker([&] {
                wrote = b.handle->writeSetting(id, 0);
                read = b.handle->readSetting(id, &held);
            });
            QVERIFY2(wrote == Outcome::NotSupported && read == Outcome::NotSupported, setting.id);
            QCOMPARE(b.count("sig_SettingWritten"), 0);
            QCOMPARE(b.count("sig_ShowLoadingDialog"), 0);
            continue;
        }
        ++taken;
        b.onWorker([&] { read = b.handle->readSetting(id, &held); });
        QVERIFY2(read == Outcome::Done, setting.id);
        const int wanted = anotherValue(setting, held);
        QVERIFY2(wanted != held, setting.id);

        // A value it does not take is refused before the mouse is asked.
        b.onWorker([&] { wrote = b.handle->writeSetting(id, refusedValue(setting)); });
        QVERIFY2(wrote == Outcome::OutOfRange, setting.id);
        QCOMPARE(b.count("sig_ShowLoadingDialog"), 0);

        b.onWorker([&] { wrote = b.handle->writeSetting(id, wanted); });
        QVERIFY2(wrote == Outcome::Done, setting.id);
        QCOMPARE(b.warnings(), QList<int>{});
        QCOMPARE(b.args("sig_SettingWritten"), (QList<QVariantList>{{id}}));

        // What the mouse holds: a fresh open with no local files to answer from.
        b.onWorker([&] { b.handle->releaseObject(); });
        QVERIFY(QDir(b.dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(b.dir.path()));
        b.clear();
        open();
        held = -1;
        b.onWorker([&] { read = b.handle->readSetting(id, &held); });
        QVERIFY2(read == Outcome::Done, setting.id);
        QCOMPARE(held, wanted);
        // The open filled the pages with it too.
        bool shown = false;
        for (const QVariantList &a : b.args("sig_SettingRead"))
            shown = shown || (a.at(0).toString() == id && a.at(1).toInt() == wanted);
        QVERIFY2(shown, setting.id);
    }
    // Every model takes at least the report rate.
    QVERIFY(taken >= 1);
}

QTEST_GUILESS_MAIN(TestSettingTable)
#include "tst_settingtable.moc"
