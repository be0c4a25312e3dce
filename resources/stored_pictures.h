// The program's pictures as the windows draw them, read from the resources without decoding
// (see store_picture.cpp): `name` is the picture's file name without ".png", as in
// resources/images.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringView>

namespace kobalnch {

// The picture; a null pixmap when there is none of that name.
QPixmap StoredPixmap(QStringView name);

// The picture as an icon, with a picture of its own for the disabled state when one is named.
QIcon StoredIcon(QStringView name, QStringView disabledName = {});

}  // namespace kobalnch
