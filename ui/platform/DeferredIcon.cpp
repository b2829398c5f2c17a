/*
 * Wraps a function that makes an icon in an icon engine, and runs it at the first question that
 * needs the real icon. Drawing, pixmaps and actual sizes go through one accessor, which keeps the
 * result for later calls. Given sizes answer the null check and the normal, off size list without
 * it.
 */
#include "DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <optional>

namespace ordavia::ui {

namespace {

// Hands every question to the icon once it is made; copies share it.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> make, QList<QSize> sizes)
        : made_(std::make_shared<Made>(Made{std::move(make), {}})), sizes_(std::move(sizes))
    {
    }

    // The copy shares `made_`, so whichever engine is asked first makes the icon for both, even
    // when cloned before that.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

    bool isNull() override { return sizes_.isEmpty() && Icon().isNull(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (!sizes_.isEmpty() && mode == QIcon::Normal && state == QIcon::Off)
            return sizes_;
        return Icon().availableSizes(mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` counts device pixels, while QIcon::pixmap takes a size before scaling: 64x64 at
        // scale 2 asks for 32x32 at ratio 2.
        return Icon().pixmap(size / scale, scale, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    struct Made {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    const QIcon& Icon()
    {
        // An optional, so that a null icon from `make` also counts as made and is not asked for
        // again.
        if (!made_->icon)
            made_->icon = made_->make();
        return *made_->icon;
    }

    std::shared_ptr<Made> made_;
    QList<QSize> sizes_;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make, QList<QSize> sizes)
{
    return QIcon(new DeferredIconEngine(std::move(make), std::move(sizes)));
}

} // namespace ordavia::ui
