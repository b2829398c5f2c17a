#include "FittedLabel.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

namespace ordavia::ui {

namespace {

// The toolkit's label gives a screen reader its name alone, which a
// reader's review of the window skips: this one gives its text too.
class FittedLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit FittedLabelAccessible(FittedLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Read only, without a cursor or a selection.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }
    QString text(int startOffset, int endOffset) const override
    {
        return Caption().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Caption().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect inLabel = Label()->CharacterRect(offset);
        return inLabel.isNull() ? QRect() : QRect(Label()->mapToGlobal(inLabel.topLeft()), inLabel.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }

private:
    FittedLabel* Label() const { return static_cast<FittedLabel*>(widget()); }
    QString Caption() const { return Label()->text(); }
};

QAccessibleInterface* FittedLabelInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(FittedLabel::staticMetaObject.className()) && object->isWidgetType())
        return new FittedLabelAccessible(static_cast<FittedLabel*>(object));
    return nullptr;
}

} // namespace

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent)
{
    // Before anything asks for a label's interface, which is then kept.
    static const bool accessible = (QAccessible::installFactory(FittedLabelInterface), true);
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText); // a question may hold "<"
}

void FittedLabel::SetCaption(const QString& caption)
{
    setText(caption);
    setAccessibleName(caption);
    fit_.Reset();
}

void FittedLabel::SetTextBox(const TextBox& box)
{
    box_ = box;
    fit_.Reset();
}

TextBox FittedLabel::Box() const
{
    if (box_)
        return *box_;
    return {QRectF(contentsRect()), alignment(), wordWrap()};
}

FittedText FittedLabel::Shown()
{
    return fit_.Get();
}

QRect FittedLabel::CharacterRect(int offset)
{
    const QString caption = text();
    if (offset < 0 || offset >= caption.size())
        return {};
    const FittedText& shown = fit_.Get();
    // The drawn lines are the caption without its line breaks, up to a cut.
    qsizetype line = 0;
    qsizetype column = 0;
    for (qsizetype at = 0; at < offset; ++at) {
        if (caption[at] == QLatin1Char('\n'))
            continue;
        if (line >= shown.lines.size())
            break;
        if (++column >= shown.lines[line].size() && line + 1 < shown.lines.size()) {
            ++line;
            column = 0;
        }
    }
    if (line < shown.lines.size() && shown.cut && column >= shown.lines[line].size() - 1 &&
        line + 1 == shown.lines.size())
        column = shown.lines[line].size() - 1; // behind the cut
    // Drawn within the label, which the room of a line may overreach.
    return CharacterBox(shown, font(), Box(), line, column, this).toAlignedRect() & rect();
}

bool FittedLabel::event(QEvent* event)
{
    // Before QLabel handles the event: a tooltip event makes the fit, which sets the tooltip text
    // that the base class then shows.
    fit_.Follow(*event);
    return QLabel::event(event);
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    const FittedText& shown = fit_.Get();
    // The background is filled before this, when the label fills it.
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    DrawFitted(painter, shown, font(), Box());
}

} // namespace ordavia::ui
