#pragma once
// Registers the interface "SetInternet" (owner: the pane's SubViewController).
void registerSetInternetInterface();
