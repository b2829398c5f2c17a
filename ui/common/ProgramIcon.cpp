#include "ProgramIcon.h"

namespace ordavia::ui {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ordavia-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace ordavia::ui
