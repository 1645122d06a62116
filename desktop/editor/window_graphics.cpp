#include "desktop/editor/window_graphics.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/script/reply.h"

uint32_t brainChannelOfGeometry(float x, float width, float height) {
    if (x > 151 && x < 419 && width < 21 && height < 201) return platform::fourCharCode("bcha");
    return platform::fourCharCode("bccb");
}

uint32_t Xelo4WindowGraphic::brainChannel() const {
    uint32_t code = brainChannelOfGeometry(xPosition(), width(), height());
    platform::logf("%s brainChannel %s\n", className(), platform::fourCharText(code).c_str());
    return code;
}

void Xelo4WindowGraphic::setBrainChannel(uint32_t code) {
    platform::logf("%s setBrainChannel %s\n", className(), platform::fourCharText(code).c_str());
    if (std::find(std::begin(kBrainChannelCodes), std::end(kBrainChannelCodes), code) ==
        std::end(kBrainChannelCodes))
        platform::replyWithError(platform::errAECoercionFail);
}
