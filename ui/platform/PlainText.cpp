#include "PlainText.h"
#include "Utf8.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace ordavia::ui {

namespace {

// Polished before it is first shown or measured, whoever made it: the
// toolkit's tooltip label in its constructor, a message box's labels when
// the box is about to show.
class PlainLabels : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* label = qobject_cast<QLabel*>(watched))
                label->setTextFormat(Qt::PlainText);
        return false;
    }
};

QPointer<PlainLabels>& Filter()
{
    static QPointer<PlainLabels> filter;
    return filter;
}

} // namespace

void KeepLabelsPlain()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || LabelsKeptPlain())
        return;
    Filter() = new PlainLabels(application);
    application->installEventFilter(Filter());
}

bool LabelsKeptPlain()
{
    return !Filter().isNull();
}

QString TitlePart(const QString& text)
{
    // The toolkit shows "[*][*]" as "[*]" and takes a lone one for the mark.
    QString escaped = QString::fromStdString(utf8::Printable(text.toStdString()));
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return escaped;
}

} // namespace ordavia::ui
