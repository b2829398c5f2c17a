#pragma once

#include "DialogProvider.h"
#include "FileDialogInterface.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string_view>

namespace ordavia::ui {

// "label|pattern|label|pattern", patterns separated by ";", as the toolkit's
// name filters "label (pattern pattern)". A label that already ends in its
// patterns is kept as it is.
QStringList NameFilters(std::string_view filter);

// Whether the dialog is the system's own: on Windows' own windows, the
// system's common file dialog, with its places, its look and its keys.
// Elsewhere (Linux, and Qt's offscreen platform on Windows) it is the
// toolkit's widget dialog, which looks and behaves the same on every
// desktop.
bool SystemFileDialog();

// The open and save dialog, set up alike whichever dialog shows.
class QtFileDialog : public FileDialogInterface {
public:
    // sampleFolder: where the open dialog starts until a quiz has been chosen.
    QtFileDialog(DialogProvider& provider, QString sampleFolder, QWidget* owner = nullptr);

    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowOpen() override;
    void ShowSave() override;

    // Where the next open dialog starts.
    QString OpenFolder() const;

private:
    void Show(bool save);

    DialogProvider& provider_;
    QString sampleFolder_;
    QString lastOpenFolder_;
    QString lastSaveFolder_;
    QPointer<QWidget> owner_;
};

} // namespace ordavia::ui
