#include "GameProgram.h"

#include "AboutDialog.h"
#include "FixedSizeWindows.h"
#include "Guarded.h"
#include "PlainText.h"
#include "ProgramLook.h"

#include <QWindow>

namespace ordavia::ui {

GameProgram::GameProgram(const GameProgramPlatform& platform)
    : dialogs(platform.provider),
      boxes(platform.boxes != nullptr ? *platform.boxes : dialogs),
      fileDialog(platform.provider, platform.sampleFolder),
      window({boxes, platform.end, settings, windows, platform.clock}),
      loader(state, window.Questions(), fileDialog, files, boxes, platform.end),
      outputs(state, {boxes, fileDialog, files, windows, platform.writer, platform.printers}),
      // The result screen's "結果保存" and the menu's "結果を保存" are one save.
      flow(state, window.Questions(), window, boxes, loader,
           {[this] { outputs.Save(); }, [this] { window.ConfirmQuit(); }}),
      provider_(platform.provider),
      aboutBoxes_(platform.provider),
      registry_(platform.registry),
      starter_(platform.starter)
{
    KeepLabelsPlain();
    KeepFixedSizeWindowsUnmaximized();
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
    window.SetMenuOperations(Operations());
    QObject::connect(&window, &MainWindow::Loaded, &window, [this] { RunGuarded(boxes, [this] { flow.Reset(); }); });
    QObject::connect(&window, &MainWindow::ButtonPressed, &window,
                     [this](BoardButton button) { RunGuarded(boxes, [this, button] { flow.ButtonPressed(button); }); });
}

void GameProgram::Start()
{
    window.Load();
    ShowFirstWindow(window);
}

namespace {

// Runs its work once, after the window is first exposed.
class OnceExposed : public QObject {
public:
    OnceExposed(QWindow& window, std::function<void()> work) : QObject(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed() || !work_)
            return false;
        watched->removeEventFilter(this);
        // Once the window has handled its expose.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::function<void()> work = std::move(work_);
                deleteLater();
                work();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void GameProgram::Open(const std::string& path)
{
    const auto load = [this, path] { RunGuarded(boxes, [this, &path] { loader.LoadPath(path); }); };
    // A box of the load is centred on the window, which an X11 window
    // manager places only as it maps it: until then the box would have no
    // place to be centred on, and would show in a corner of the screen.
    QWindow* shown = window.windowHandle();
    if (shown == nullptr || !window.isVisible() || shown->isExposed()) {
        load();
        return;
    }
    new OnceExposed(*shown, load);
}

MenuOperations GameProgram::Operations()
{
    MenuOperations operations;
    operations.load = [this](Failures failures) { loader.Load(failures); };
    operations.saveResult = [this] { outputs.Save(); };
    operations.showPreview = [this] { outputs.ShowPreview(); };
    operations.print = [this](Failures failures) { outputs.Print(failures); };
    operations.showAbout = [this] { about::ShowAbout({aboutBoxes_, registry_, starter_}, provider_, &window); };
    return operations;
}

} // namespace ordavia::ui
