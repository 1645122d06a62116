#pragma once
// Hands messages from any thread to the thread that created the queue (the main
// thread): producers append under a lock and signal a run-loop source; the receiving
// run loop drains the queue and calls the handler for each message, oldest first,
// outside the lock.
//
// Also the MIDI read callback that packs a packet list into such a message, and the
// handler that unpacks it for the input stream's parser.
//
// Packet lists use the MIDI service's layout: a 32-bit packet count, then per packet a
// 64-bit time stamp, a 16-bit length L and L data bytes, each packet right behind the
// previous one's data (native byte order, no padding).
#include <cstddef>
#include <cstdint>

#include "platform/foundation/data.h"

using MessageQueueHandler = void (*)(const platform::Data& message, void* refCon);

// The thread that is to receive the messages. Replaces a queue created earlier.
void CreateMessageQueue(MessageQueueHandler handler, void* refCon);
// The receiving thread. Drops pending messages; later adds are ignored.
void DestroyMessageQueue();
// Any thread.
void AddToMessageQueue(platform::Data message);
// The receiving thread (the source's perform callback; also callable by hand).
void mainThreadRunLoopSourceCallback(void* info);

// Bytes taken by a packet list, measured by walking its packets. With `available`
// given, a list that claims more than that is measured as 0 (malformed).
size_t MIDIPacketListSize(const uint8_t* packetList, size_t available = SIZE_MAX);

// The MIDI read callback (the MIDI service's thread): queues the references and a copy
// of the packet list for the main thread.
void midiReadProc(const uint8_t* packetList, void* readProcRefCon, void* srcConnRefCon);
// The handler matching midiReadProc's messages (main thread).
void receivePendingPacketList(const platform::Data& message, void* refCon);
