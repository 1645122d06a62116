#pragma once
// Points the document and settings hooks at the transport panel and the port pane: the
// recording texts and transport buttons a document reading sets, and the pane's re-apply
// steps after a settings group. The shell calls it once at start-up; tests that read
// documents into the real panes call it too. Main thread.
void installTransportHooks();
