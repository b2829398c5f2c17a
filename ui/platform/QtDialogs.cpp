#include "QtDialogs.h"

#include "ApplicationTitle.h"
#include "QtText.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace ordavia::ui {

namespace {

QString CaptionOrTitle(std::string_view caption)
{
    return FromUtf8(caption.empty() ? ApplicationTitle : caption);
}

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtDialogs::QtDialogs(DialogProvider& provider, QWidget* owner) : provider_(provider), owner_(owner) {}

MessageAnswer QtDialogs::MsgBox(std::string_view text, MessageButtons buttons, MessageIcon icon,
                                std::string_view caption)
{
    QMessageBox box(owner_);
    const QString title = CaptionOrTitle(caption);
    const QString message = FromUtf8(text);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText); // file paths may hold "<"
    box.setText(message);
    box.setIcon(BoxIcon(icon));
    box.setAccessibleName(title);
    box.setAccessibleDescription(message);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    provider_.Run(box);
    if (buttons == MessageButtons::OK)
        return MessageAnswer::OK;
    // Closing the box any other way counts as No.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> QtDialogs::InputBox(std::string_view prompt, std::string_view caption)
{
    QInputDialog dialog(owner_);
    const QString title = CaptionOrTitle(caption);
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(FromUtf8(prompt));
    dialog.setTextValue(QString());
    if (provider_.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

} // namespace ordavia::ui
