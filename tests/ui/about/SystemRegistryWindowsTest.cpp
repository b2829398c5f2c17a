// The About dialog's system-information button over Windows' own registry
// and a real program start. The test writes the two values where the
// system-information tool is registered, pointing at copies of
// StartedProgram.cpp's program, and takes them away again.

#include "AboutDialog.h"
#include "FakeDialogs.h"
#include "SystemProgramStarter.h"
#include "SystemRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>

using namespace ordavia;
using namespace ordavia::about;

namespace {

const wchar_t PathKey[] = L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const wchar_t PathValue[] = L"PATH";
const wchar_t LocationKey[] = L"SOFTWARE\\Microsoft\\Shared Tools Location";
const wchar_t LocationValue[] = L"MSINFO";

std::wstring Wide(const QString& text)
{
    return QDir::toNativeSeparators(text).toStdWString();
}

// A string value under HKEY_LOCAL_MACHINE, or none (the key stays).
bool SetValue(const wchar_t* key, const wchar_t* name, const std::optional<QString>& text)
{
    HKEY opened = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG result = ERROR_SUCCESS;
    if (text) {
        const std::wstring data = Wide(*text);
        result = ::RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    } else {
        result = ::RegDeleteValueW(opened, name);
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    }
    ::RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

bool RemoveValues()
{
    return SetValue(PathKey, PathValue, std::nullopt) && SetValue(LocationKey, LocationValue, std::nullopt);
}

// A copy of the reporting program at path, and its report's first line once
// it has run (empty when it did not within a few seconds).
bool CopyProgram(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::copy(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ordavia_started_program.exe")), path);
}

QByteArray StartedLine(const QString& program, int waitMs)
{
    QFile report(program + QStringLiteral(".started"));
    if (!QTest::qWaitFor([&] { return report.exists() && report.size() > 0; }, waitMs) ||
        !report.open(QIODevice::ReadOnly))
        return {};
    return report.readLine().trimmed();
}

} // namespace

class SystemRegistryWindowsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // The run in the Japanese locale has the program's own code page.
        if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("ja_JP")))
            QCOMPARE(::GetACP(), 932u);
        QVERIFY(RemoveValues());
    }

    void cleanup() { QVERIFY(RemoveValues()); }
    void cleanupTestCase() { RemoveValues(); }

    // No value names the tool, as in a fresh wine prefix: the dialog says
    // so, and stays.
    void withoutEitherValueTheDialogSaysSo()
    {
        testing::FakeDialogs dialogs;
        SystemRegistry registry;
        SystemProgramStarter programs;
        AboutDialog about({dialogs, registry, programs}, nullptr);
        about.StartSystemInformation();
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QCOMPARE(dialogs.messages.front().text, std::string(AboutDialogTexts::SystemInfoUnavailable));
        QCOMPARE(dialogs.messages.front().buttons, MessageButtons::OK);
        QCOMPARE(dialogs.messages.front().icon, MessageIcon::None);
    }

    void theRegisteredToolStarts_data()
    {
        QTest::addColumn<QString>("pathValue");     // under the folder; empty for no value
        QTest::addColumn<QString>("locationValue"); // the same
        QTest::addColumn<QString>("programFile");   // where the program is put
        QTest::addColumn<bool>("starts");
        // The values are read in the system's code page, which holds
        // Japanese names only where it is 932.
        const bool japanese = ::GetACP() == 932;
        const QString folder = japanese ? QStringLiteral("ｼｽﾃﾑ情報") : QStringLiteral("System Info");
        const QString named = japanese ? QStringLiteral("情報 ツール/tool.exe") : QStringLiteral("info tool/tool.exe");
        const QString tool = folder + QStringLiteral("/MSINFO32.EXE");
        QTest::newRow("the path names the program") << named << QString() << named << true;
        QTest::newRow("its folder holds MSINFO32.EXE") << QString() << folder << tool << true;
        QTest::newRow("its folder lacks it") << QString() << folder << QString() << false;
        // The first value read decides: a failed start does not fall back
        // on the second.
        QTest::newRow("the path names nothing") << QStringLiteral("gone/tool.exe") << folder << tool << false;
    }

    void theRegisteredToolStarts()
    {
        QFETCH(QString, pathValue);
        QFETCH(QString, locationValue);
        QFETCH(QString, programFile);
        QFETCH(bool, starts);
        QTemporaryDir folder(folder_.filePath(QStringLiteral("run-XXXXXX")));
        QVERIFY(folder.isValid());
        const auto under = [&folder](const QString& name) { return folder.filePath(name); };
        QString program;
        if (!programFile.isEmpty()) {
            program = under(programFile);
            QVERIFY(CopyProgram(program));
        }
        if (!pathValue.isEmpty())
            QVERIFY(SetValue(PathKey, PathValue, under(pathValue)));
        if (!locationValue.isEmpty())
            QVERIFY(SetValue(LocationKey, LocationValue, under(locationValue)));

        testing::FakeDialogs dialogs;
        SystemRegistry registry;
        SystemProgramStarter programs;
        AboutDialog about({dialogs, registry, programs}, nullptr);
        about.StartSystemInformation();
        if (starts) {
            QVERIFY(dialogs.messages.empty());
            QCOMPARE(StartedLine(program, 10000), QByteArray("arguments 0"));
        } else {
            QCOMPARE(dialogs.messages.size(), std::size_t{1});
            QCOMPARE(dialogs.messages.front().text, std::string(AboutDialogTexts::SystemInfoUnavailable));
            if (!program.isEmpty())
                QCOMPARE(StartedLine(program, 2000), QByteArray());
        }
    }
};

QTEST_MAIN(SystemRegistryWindowsTest)
#include "SystemRegistryWindowsTest.moc"
