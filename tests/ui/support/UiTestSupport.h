#pragma once

// What the window tests share: a Japanese toolkit, a settings store of their
// own, dialog providers that answer boxes in place, and a poller that
// answers the real modal dialogs.

#include "ActiveWindow.h"
#include "DialogProvider.h"
#include "DialogsInterface.h"
#include "FakeDialogs.h"
#include "ProgramLook.h"
#include "QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ordavia::uitest {

// Japanese texts, and settings in a place of this run alone: test mode
// before the first QSettings, under a home of its own so that test programs
// running side by side never share a file (on Windows the store takes a
// registry key of the process's own in test mode). Call from initTestCase.
inline QString PrepareUiTests()
{
    static QTemporaryDir home;
    if (!home.isValid())
        qFatal("no temporary folder for the settings");
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    if (!ui::SetUpProgramLook(*qApp))
        qFatal("qtbase_ja.qm not found");
    return home.path();
}

#ifdef _WIN32

// The registry key that the settings store of a process writes in test
// mode, this one's by default.
inline QString SettingsFile(qint64 process = QCoreApplication::applicationPid())
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\ordavia-test\\%1\\ordavia").arg(process);
}

// The settings as the store wrote them.
inline std::unique_ptr<QSettings> StoredSettings()
{
    return std::make_unique<QSettings>(SettingsFile(), QSettings::NativeFormat);
}

inline bool SettingsStored()
{
    return !StoredSettings()->allKeys().isEmpty();
}

inline void RemoveSettings()
{
    StoredSettings()->clear();
}

#else

// The file that QSettings("ordavia", "ordavia") writes in test mode.
inline QString SettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("ordavia/ordavia.conf"));
}

// The settings as the toolkit reads them for the program.
inline std::unique_ptr<QSettings> StoredSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("ordavia"), QStringLiteral("ordavia"));
}

inline bool SettingsStored()
{
    return QFile::exists(SettingsFile());
}

inline void RemoveSettings()
{
    QDir(QFileInfo(SettingsFile()).absolutePath()).removeRecursively();
}

#endif

// What a box looked like when it was shown.
struct ShownDialog {
    QString kind; // "message", "input" or "file"
    QString title;
    QString text;  // the message as the program wrote it, which a screen reader reads
    QString lines; // the message as the box shows it, broken into lines
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // the texts of a message box's buttons, in order
    QString defaultButton;
    QString escapeButton;
    QString accessibleName;
};

// Answers each dialog with the next queued answer, without a modal loop,
// after noting down what it showed. A dialog with no answer queued is
// recorded and refused.
class ScriptedProvider : public ui::DialogProvider {
public:
    using Answer = std::function<int(QDialog&)>;

    std::deque<Answer> answers;
    std::vector<ShownDialog> shown;
    int unexpected = 0;

    int Run(QDialog& dialog) override
    {
        shown.push_back(Describe(dialog));
        if (answers.empty()) {
            ++unexpected;
            return QDialog::Rejected;
        }
        Answer answer = std::move(answers.front());
        answers.pop_front();
        return answer(dialog);
    }

    static ShownDialog Describe(QDialog& dialog)
    {
        ShownDialog d;
        d.title = dialog.windowTitle();
        d.accessibleName = dialog.accessibleName();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            d.kind = QStringLiteral("message");
            d.lines = box->text();
            d.text = box->accessibleDescription().isEmpty() ? d.lines : box->accessibleDescription();
            d.icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                d.buttons.append(button->text());
            if (box->defaultButton())
                d.defaultButton = box->defaultButton()->text();
            if (box->escapeButton())
                d.escapeButton = box->escapeButton()->text();
        } else if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
            d.kind = QStringLiteral("input");
            d.text = input->labelText();
        } else if (qobject_cast<QFileDialog*>(&dialog)) {
            d.kind = QStringLiteral("file");
        }
        return d;
    }
};

// Presses a message box's standard button, as the player would.
inline ScriptedProvider::Answer Press(QMessageBox::StandardButton which)
{
    return [which](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        if (QAbstractButton* button = box.button(which))
            button->click();
        return box.result();
    };
}

// Closes a dialog with its close box or Esc.
inline ScriptedProvider::Answer Dismiss()
{
    return [](QDialog& dialog) {
        dialog.reject();
        return static_cast<int>(QDialog::Rejected);
    };
}

inline ScriptedProvider::Answer Type(QString text)
{
    return [text](QDialog& dialog) {
        auto& input = static_cast<QInputDialog&>(dialog);
        input.setTextValue(text);
        input.accept();
        return static_cast<int>(QDialog::Accepted);
    };
}

// Chooses a file in a file dialog; `seen` receives the dialog's folder and
// filters at that moment.
struct FileDialogView {
    QString folder;
    QStringList filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool native = true;
    bool confirmsOverwrite = true;
    QString defaultSuffix;
};

// A dialog set up to be the system's own (Windows' windows platform), which
// the system runs and nobody answers in place, made the toolkit's, set up
// alike, for a test that answers it here; the others as they are.
inline QFileDialog& AnsweredInPlace(QDialog& dialog)
{
    auto& files = static_cast<QFileDialog&>(dialog);
    if (!files.testOption(QFileDialog::DontUseNativeDialog))
        files.setOption(QFileDialog::DontUseNativeDialog);
    return files;
}

inline ScriptedProvider::Answer Choose(QString path, std::shared_ptr<FileDialogView> seen = nullptr)
{
    return [path, seen](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        if (seen) {
            seen->folder = files.directory().absolutePath();
            seen->filters = files.nameFilters();
            seen->mode = files.acceptMode();
            seen->native = !files.testOption(QFileDialog::DontUseNativeDialog);
            seen->confirmsOverwrite = !files.testOption(QFileDialog::DontConfirmOverwrite);
            seen->defaultSuffix = files.defaultSuffix();
        }
        AnsweredInPlace(files).selectFile(path);
        return static_cast<int>(QDialog::Accepted);
    };
}

// Answers the next real modal dialog once it shows: polls the active modal
// widget every few milliseconds, for a bounded time. Start it before the
// code that opens the dialog.
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget&)>;

    explicit ModalAnswerer(Answer answer, int timeoutMs = 10000) : answer_(std::move(answer)), timeoutMs_(timeoutMs)
    {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    bool Answered() const { return answered_; }
    bool TimedOut() const { return timedOut_; }

private:
    void Poll()
    {
        // A dialog that the system shows in the toolkit's stead (its own file
        // dialog) is visible without showing; SystemDialogs.h drives it.
        QWidget* modal = QApplication::activeModalWidget();
        const bool shown = modal != nullptr && modal->isVisible() && !modal->testAttribute(Qt::WA_DontShowOnScreen);
        if (shown && !timedOut_) {
            timer_.stop();
            answered_ = true;
            answer_(*modal);
            return;
        }
        if (shown) {
            // Too late to count, but closed so that the test fails rather
            // than hangs.
            timer_.stop();
            modal->close();
            return;
        }
        if (clock_.elapsed() > timeoutMs_)
            timedOut_ = true;
    }

    Answer answer_;
    int timeoutMs_;
    QElapsedTimer clock_;
    QTimer timer_;
    bool answered_ = false;
    bool timedOut_ = false;
};

// Passes every box on to the real ones and keeps what the caller asked for,
// so a test can hold the shown box against what was meant to show. The real
// ones are named once they exist, before the first box.
class RecordingDialogs : public DialogsInterface {
public:
    using Message = testing::MessageBoxCall;

    void PassTo(DialogsInterface& inner) { inner_ = &inner; }

    std::vector<Message> messages;

    MessageAnswer MsgBox(std::string_view text, MessageButtons buttons, MessageIcon icon,
                         std::string_view caption) override
    {
        const MessageAnswer answer = Inner().MsgBox(text, buttons, icon, caption);
        messages.push_back({std::string(text), buttons, icon, std::string(caption), answer});
        return answer;
    }

    std::optional<std::string> InputBox(std::string_view prompt, std::string_view caption) override
    {
        return Inner().InputBox(prompt, caption);
    }

private:
    DialogsInterface& Inner()
    {
        if (inner_ == nullptr)
            qFatal("a box before the real ones were named");
        return *inner_;
    }

    DialogsInterface* inner_ = nullptr;
};

// Short, for the many texts the tests compare.
inline QString Q(std::string_view text)
{
    return ui::FromUtf8(text);
}

// Folders made one in another under `base` until the path is more than
// `length` characters long, past Windows' old limit of 260; its path, or
// nothing when it could not be made.
inline QString DeepFolder(const QString& base, int length = 300)
{
    const QString name = QStringLiteral("とても長い名前のフォルダ").repeated(4); // 48 characters
    QString folder = base;
    while (folder.size() <= length)
        folder += QLatin1Char('/') + name;
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace ordavia::uitest
