#include "Anchor.h"

namespace lumigraf {

Centre anchorCentre(TAnchor anchor, int width, int height, int w, int h) {
    Centre centre;
    switch (anchor) {
    case anLeftUp:
    case anLeft:
    case anLeftDown:
        centre.x = (w / 2.0) / width;
        break;
    case anRightUp:
    case anRight:
    case anRightDown:
        centre.x = (width - w / 2.0) / width;
        break;
    default:
        centre.x = 0.5;
    }
    switch (anchor) {
    case anLeftUp:
    case anUp:
    case anRightUp:
        centre.y = (h / 2.0) / height;
        break;
    case anLeftDown:
    case anDown:
    case anRightDown:
        centre.y = (height - h / 2.0) / height;
        break;
    default:
        centre.y = 0.5;
    }
    return centre;
}

} // namespace lumigraf
