#pragma once

// What the editor's window tests share: the editor as its program makes it,
// its boxes answered in place, and files to open.

#include "FileBytes.h"
#include "UiTestSupport.h"

#include "EditorProgram.h"
#include "EditorWindow.h"
#include "QuizModel.h"
#include "SheetCounter.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <string>

namespace ordavia::uitest {

// The sample quiz, copied for this run into a folder of its own: the editor
// holds a lock beside every file it opens, which a test program running
// beside this one must not find beside the source tree's sample.
inline const QString& SamplePath()
{
    static const QTemporaryDir folder;
    static const QString copy = [] {
        const QString path = folder.filePath(QStringLiteral("公平な判断.dat"));
        if (!folder.isValid() || !QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/公平な判断.dat"), path))
            qFatal("cannot copy the sample quiz");
        return path;
    }();
    return copy;
}

inline std::string Path(const QString& path)
{
    return path.toStdString();
}

// The sample quiz, copied into `folder` so that a save may replace it.
inline QString CopyOfSample(const QTemporaryDir& folder, const QString& name = QStringLiteral("quiz.dat"))
{
    const QString copy = folder.filePath(name);
    WriteBytes(copy, ReadBytes(SamplePath()));
    return copy;
}

// The editor as its program makes it, with boxes and file dialogs answered
// in place.
struct Rig {
    // With a recovery folder, the window keeps its recovery copy there; it
    // prints on the system's printers unless given others.
    explicit Rig(const QString& recoveryFolder = {}, ui::PrinterSource* printers = nullptr)
        : program({provider, QString(), recoveryFolder.toStdString(), printers})
    {
    }

    ScriptedProvider provider;
    editor::EditorProgram program;
    editor::EditorWindow& window = program.window;

    editor::QuizModel& model() { return window.Model(); }
    QString Text(int row, int column) { return model().data(model().index(row, column), Qt::DisplayRole).toString(); }
    void Set(int row, int column, const QString& text)
    {
        model().setData(model().index(row, column), text, Qt::EditRole);
    }
    // Waits for the chart's count of the quiz as it stands.
    bool Counted()
    {
        return QTest::qWaitFor([this] { return !window.Counter().Counting(); }, 10000);
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownDialog& shown : provider.shown)
            if (shown.kind == QLatin1String("message"))
                texts.append(shown.text);
        return texts;
    }
};

// Presses the button of a message box that reads `text`.
inline ScriptedProvider::Answer PressButton(QString text)
{
    return [text](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        for (QAbstractButton* button : box.buttons())
            if (button->text() == text)
                button->click();
        return box.result();
    };
}

// The cells of a quiz, row by row, as the model holds them.
inline QList<QStringList> Cells(editor::QuizModel& model)
{
    QList<QStringList> cells;
    for (int row = 0; row < 20; ++row) {
        QStringList& line = cells.emplace_back();
        for (int column = 0; column < 7; ++column)
            line.append(ui::FromUtf8(model.Text(row, column)));
    }
    return cells;
}

} // namespace ordavia::uitest
