// ReadRegistryText and StartSystemInformation over a registry and files in memory.

#include "AboutDialog.h"
#include "FakeDialogs.h"
#include "FakeProgramStarter.h"
#include "FakeRegistry.h"

#include <QTest>

#include <set>
#include <string>
#include <vector>

using namespace ordavia;
using namespace ordavia::about;
using ordavia::about::testing::FakeProgramStarter;
using ordavia::about::testing::FakeRegistry;
using ordavia::testing::FakeDialogs;

namespace {

// The keys and their values "PATH" and "MSINFO" must be spelt exactly as StartSystemInformation
// asks for them: FakeRegistry matches case for case, and a name that differs reads as missing.
const std::string PathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// A literal's bytes, NULs inside it included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // N counts the NUL the compiler adds, so N - 1 keeps only the bytes written out: "abc\0def\0"
    // gives 8 bytes, and "C:\\x" gives 4 with no NUL at the end.
    return QByteArray(text, N - 1);
}

std::string Std(const QByteArray& bytes)
{
    // The size is passed along because a string built from the pointer alone would stop at the
    // first NUL.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A registry value in a test row: a QString is a string value, a uint a
// number, an invalid variant no value at all.
void Store(FakeRegistry& registry, const std::string& key, const std::string& name, const QVariant& value)
{
    // Nothing is stored, not even the key, since only AddKey and SetValue create one. A row
    // without a value therefore has no key either, unless emptyKeys adds it.
    if (!value.isValid())
        return;
    if (value.typeId() == QMetaType::QString) {
        registry.SetString(HKeyLocalMachine, key, name, value.toString().toStdString());
        return;
    }
    // Four bytes, lowest first, as Windows keeps a number of type 4: 1 becomes 01 00 00 00.
    const quint32 number = value.toUInt();
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    registry.SetValue(HKeyLocalMachine, key, name, 4, data);
}

std::set<std::string> StdSet(const QStringList& list)
{
    std::set<std::string> set;
    for (const QString& item : list)
        set.insert(item.toStdString());
    return set;
}

} // namespace

// Qt Test runs each test slot once for every row of the slot with the same name plus "_data". The
// fakes are locals of the slot, so no row sees another's registry, files or messages.
class SystemInformationTest : public QObject {
    Q_OBJECT

private slots:
    void readRegistryText_data();
    void readRegistryText();
    void startSystemInformation_data();
    void startSystemInformation();
};

void SystemInformationTest::readRegistryText_data()
{
    // Each row must stream its values in this order and with exactly these types, hence 1u for the
    // uint column.
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<bool>("valueExists");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<QString>("expectedValue");

    // As long as the buffer the reader offers: 1024 bytes fit and leave no room for a NUL, while
    // 1025 make FakeRegistry answer RegMoreData and the read fail.
    const QByteArray longest(1024, 'a');
    QTest::newRow("string") << true << true << 1u << Bytes("C:\\Tools\\info.exe\0") << true
                            << QStringLiteral("C:\\Tools\\info.exe");
    QTest::newRow("string without its closing NUL")
        << true << true << 1u << Bytes("C:\\x") << true << QStringLiteral("C:\\x");
    QTest::newRow("string cut at its first NUL")
        << true << true << 1u << Bytes("abc\0def\0") << true << QStringLiteral("abc");
    // An empty string is still a successful read; only the result tells it from a missing value,
    // as the text is empty in both.
    QTest::newRow("empty string") << true << true << 1u << Bytes("\0") << true << QString();
    // Bytes in code page 932: "ツール".
    QTest::newRow("code page 932 text") << true << true << 1u << Bytes("C:\\\x83\x63\x81\x5B\x83\x8B\0") << true
                                        << QStringLiteral(u"C:\\ツール");
    QTest::newRow("string filling the whole buffer")
        << true << true << 1u << longest << true << QString::fromLatin1(longest);
    QTest::newRow("string longer than the buffer") << true << true << 1u << (longest + "a") << false << QString();
    // For types other than 1 the read succeeds but gives no text. StartSystemInformation depends
    // on this difference: a value that is there but is no string still counts as found.
    QTest::newRow("expandable string (type 2)") << true << true << 2u << Bytes("%SystemRoot%\0") << true << QString();
    QTest::newRow("bytes (type 3)") << true << true << 3u << Bytes("xyz") << true << QString();
    // 0x41 is the letter A, so a reader that ignored the type would return "A" here.
    QTest::newRow("number (type 4)") << true << true << 4u << Bytes("\x41\0\0\0") << true << QString();
    QTest::newRow("missing value") << true << false << 1u << QByteArray() << false << QString();
    // valueExists has to be false as well, because SetValue would create the key.
    QTest::newRow("missing key") << false << false << 1u << QByteArray() << false << QString();
}

void SystemInformationTest::readRegistryText()
{
    QFETCH(bool, keyExists);
    QFETCH(bool, valueExists);
    QFETCH(uint, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, expectedResult);
    QFETCH(QString, expectedValue);

    FakeRegistry registry;
    const std::string key = "SOFTWARE\\Test Tools";
    if (keyExists)
        registry.AddKey(HKeyLocalMachine, key);
    if (valueExists)
        registry.SetValue(HKeyLocalMachine, key, "Value", type, Std(data));
    FakeDialogs dialogs;
    FakeProgramStarter programs;
    // The fakes are declared before the dialog, so they are destroyed after it.
    AboutDialog about({dialogs, registry, programs}, nullptr);

    // Filled beforehand so that a failed read which leaves the old text in place is caught: the
    // failing rows expect an empty value.
    std::string value = "left from before";
    QCOMPARE(about.ReadRegistryText(HKeyLocalMachine, key, "Value", value), expectedResult);
    QCOMPARE(QString::fromStdString(value), expectedValue);

    QCOMPARE(registry.opens.size(), 1u);
    QCOMPARE(registry.opens[0].root, HKeyLocalMachine);
    QCOMPARE(registry.opens[0].subKey, key);
    QCOMPARE(registry.opens[0].access, 0x2003Fu);
    if (keyExists) {
        QCOMPARE(registry.queries.size(), 1u);
        QCOMPARE(registry.queries[0].valueName, std::string("Value"));
        QCOMPARE(registry.queries[0].statedSize, 1024u);
        // FakeRegistry copies only the value's own bytes, so for data without a NUL, such as the 4
        // bytes of "C:\\x", the NULs already in the buffer are what end the text.
        QVERIFY2(registry.queries[0].bufferClear, "the buffer must come filled with NULs");
    } else {
        QVERIFY(registry.queries.empty());
    }
    // Holds for failed queries too: a key that was opened must be closed on every way out.
    QCOMPARE(registry.OpenHandles(), 0u);
    // Reading reports failure through its result alone; the message belongs to
    // StartSystemInformation.
    QVERIFY(dialogs.messages.empty());
}

void SystemInformationTest::startSystemInformation_data()
{
    // A QVariant lets one column hold a string, a number or nothing, which Store tells apart.
    QTest::addColumn<QVariant>("pathValue");
    QTest::addColumn<QVariant>("locationValue");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("refusing");
    QTest::addColumn<QString>("expectedStart"); // empty: nothing starts, the message shows
    QTest::addColumn<bool>("emptyKeys");        // both keys there, without their values
    QTest::addColumn<bool>("layerFails");       // every registry call throws

    const QString program = QStringLiteral("C:\\Program Files\\Tools\\sysinfo.exe");
    const QString folder = QStringLiteral("C:\\Shared\\MSInfo");
    const QString inFolder = folder + QStringLiteral("\\MSINFO32.EXE");
    const QVariant none;
    const QVariant number(1u);

    QTest::newRow("PATH value starts that program")
        << QVariant(program) << none << QStringList{program} << QStringList{} << program << false << false;
    // Both programs could start, so only the order of the two lookups decides.
    QTest::newRow("PATH value comes before the location")
        << QVariant(program) << QVariant(folder) << QStringList{program, inFolder} << QStringList{} << program << false
        << false;
    QTest::newRow("only the location, with MSINFO32.EXE")
        << none << QVariant(folder) << QStringList{inFolder} << QStringList{} << inFolder << false << false;
    // The name is joined with a backslash whatever the folder ends in, which gives two here. The
    // fake compares paths as plain text, so the file is listed with both.
    QTest::newRow("location ending in a backslash, taken as it stands")
        << none << QVariant(folder + QStringLiteral("\\")) << QStringList{folder + QStringLiteral("\\\\MSINFO32.EXE")}
        << QStringList{} << folder + QStringLiteral("\\\\MSINFO32.EXE") << false << false;
    QTest::newRow("location without MSINFO32.EXE")
        << none << QVariant(folder) << QStringList{folder + QStringLiteral("\\other.exe")} << QStringList{} << QString()
        << false << false;
    // The number reads as found but empty, so the location is not tried although its MSINFO32.EXE
    // exists.
    QTest::newRow("PATH value a number, no fall-back to the location")
        << number << QVariant(folder) << QStringList{inFolder} << QStringList{} << QString() << false << false;
    QTest::newRow("location value a number")
        << none << number << QStringList{inFolder} << QStringList{} << QString() << false << false;
    // The program is in both lists: it exists, but Start returns false. MSINFO32.EXE could start,
    // so the expected message shows that it was not tried.
    QTest::newRow("PATH program fails to start, no fall-back")
        << QVariant(program) << QVariant(folder) << QStringList{program, inFolder} << QStringList{program} << QString()
        << false << false;
    QTest::newRow("PATH names no file") << QVariant(program) << none << QStringList{} << QStringList{} << QString()
                                        << false << false;
    QTest::newRow("MSINFO32.EXE fails to start")
        << none << QVariant(folder) << QStringList{inFolder} << QStringList{inFolder} << QString() << false << false;
    QTest::newRow("neither key") << none << none << QStringList{inFolder} << QStringList{} << QString() << false
                                 << false;
    // Here the keys open and the query fails; in the row above, opening already fails.
    QTest::newRow("keys without their values")
        << none << none << QStringList{inFolder} << QStringList{} << QString() << true << false;
    // Values and files are all in order, so the exceptions alone lead to the message.
    QTest::newRow("registry layer fails") << QVariant(program) << QVariant(folder) << QStringList{program, inFolder}
                                          << QStringList{} << QString() << false << true;
}

void SystemInformationTest::startSystemInformation()
{
    QFETCH(QVariant, pathValue);
    QFETCH(QVariant, locationValue);
    QFETCH(QStringList, files);
    QFETCH(QStringList, refusing);
    QFETCH(QString, expectedStart);
    QFETCH(bool, emptyKeys);
    QFETCH(bool, layerFails);

    FakeRegistry registry;
    if (emptyKeys) {
        registry.AddKey(HKeyLocalMachine, PathKey);
        registry.AddKey(HKeyLocalMachine, LocationKey);
    }
    Store(registry, PathKey, "PATH", pathValue);
    Store(registry, LocationKey, "MSINFO", locationValue);
    FakeProgramStarter programs;
    programs.files = StdSet(files);
    programs.refusing = StdSet(refusing);
    FakeDialogs dialogs;
    AboutDialog about({dialogs, registry, programs}, nullptr);
    // Set only after the dialog is built, so that the calls that throw are those made by
    // StartSystemInformation.
    registry.failEverything = layerFails;

    about.StartSystemInformation();

    if (expectedStart.isEmpty()) {
        // Looks at started, not attempts: a program that was tried and refused is allowed here.
        QVERIFY(programs.started.empty());
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, std::string("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(dialogs.messages[0].buttons, MessageButtons::OK);
        QCOMPARE(dialogs.messages[0].icon, MessageIcon::None);
        QCOMPARE(dialogs.messages[0].caption, std::string()); // the application title
    } else {
        // Comparing the whole list also catches a second start.
        QCOMPARE(programs.started, std::vector<std::string>{expectedStart.toStdString()});
        QVERIFY(dialogs.messages.empty());
    }
    // When the layer throws, OpenKey fails before it makes a handle, so the count would say
    // nothing about closing.
    if (!layerFails)
        QCOMPARE(registry.OpenHandles(), 0u);
}

QTEST_MAIN(SystemInformationTest)

#include "SystemInformationTest.moc"
