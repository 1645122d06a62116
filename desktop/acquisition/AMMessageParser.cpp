#include "desktop/acquisition/AMMessageParser.h"

#include <cstring>

#include "desktop/acquisition/AMSerialPort.h"
#include "platform/foundation/log.h"

void AMMessageParser::takePacketList(const uint8_t* packetList, size_t length) {
    if (packetList && length >= 4) {
        uint32_t count;
        std::memcpy(&count, packetList, 4);
        size_t offset = 4;
        for (uint32_t i = 0; i < count && length - offset >= 10; ++i) {
            uint16_t dataLength;
            std::memcpy(&dataLength, packetList + offset + 8, 2);
            if (length - offset - 10 < dataLength) break;  // a packet cut by the end of the list
            messagesForPacket(packetList + offset);
            offset += 10 + dataLength;
        }
    }
    AMSerialPort::sharedAMSerialPort().getFromPortNew();
    if (nonretainedDelegate) nonretainedDelegate->parser(this, nullptr);
    platform::NSLog("takePacketList");
}

const std::vector<platform::Data>* AMMessageParser::messagesForPacket(const uint8_t* packet) {
    uint16_t length;
    std::memcpy(&length, packet + 8, 2);
    (void)length;
    return nullptr;
}
