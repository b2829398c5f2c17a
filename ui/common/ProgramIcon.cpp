#include "ProgramIcon.h"

#include "DeferredIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace ordavia::ui {

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};

QIcon Pictures()
{
    QIcon icon;
    for (int size : Sizes) {
        // Read as PNG by name: guessing the format would first ask every
        // image plugin whether the picture is theirs.
        QImageReader reader(QStringLiteral(":/icons/ordavia-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

QIcon ProgramIcon()
{
    QList<QSize> sizes;
    for (int size : Sizes)
        sizes.append(QSize(size, size));
    return DeferredIcon(&Pictures, sizes);
}

} // namespace ordavia::ui
