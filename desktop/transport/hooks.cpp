#include "desktop/transport/hooks.h"

#include "desktop/document/hooks.h"
#include "desktop/settings/hooks.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"

void installTransportHooks() {
    auto& d = documentHooks();
    d.getdataTimeTextStr = [] { return TypeTextHere::getdataTimeTextStr(); };
    d.getcurrentTimePointTextStrX = [] { return TypeTextHere::getcurrentTimePointTextStrX(); };
    d.getdataTimeTextStrX = [] { return TypeTextHere::sharedTypeTextHere().getdataTimeTextStrX(); };
    d.gettotalchannelnumberTextStr = [] { return TypeTextHere::gettotalchannelnumberTextStr(); };
    d.setCalendarDate = [] { TypeTextHere::sharedTypeTextHere().setCalendarDate(); };
    d.needupdatePloop = [] { TypeTextHere::sharedTypeTextHere().needupdatePloop(); };
    d.setPlay = [](int v) { TypeTextHere::sharedTypeTextHere().setPlay(v); };
    d.setRec = [](int v) { TypeTextHere::sharedTypeTextHere().setRec(v); };
    d.setGotoBeginning = [](int v) { TypeTextHere::sharedTypeTextHere().setGotoBeginning(v); };
    d.StartToSave = [](int v) { TypeTextHere::sharedTypeTextHere().StartToSave(v); };
    d.setonSerialX = [](int v) { SetPortView::sharedSetPortView().setonSerialX(v); };
    d.setonSerialOutX = [](int v) { SetPortView::sharedSetPortView().setonSerialOutX(v); };
    d.setAutoPortON = [] { SetPortView::sharedSetPortView().setAutoPortON(); };
    d.setMaxTime = [] { SetPortView::sharedSetPortView().setMaxTime(); };

    auto& s = settingsHooks();
    // The shared port pane bounds the mode, type and configuration it is given.
    s.setsamplingF = [](int mode) { SetPortView::sharedSetPortView().setsamplingF(mode); };
    s.setDeviceConfigSelect = [](int c) { SetPortView::sharedSetPortView().setDeviceConfigSelect(c); };
    s.setDeviceSelect = [](int type) { SetPortView::sharedSetPortView().setDeviceSelect(type); };
    s.setonSerial = [](int port, int state) {
        auto& pane = SetPortView::sharedSetPortView();
        switch (port) {
            case 1: pane.setonSerialX(state); break;
            case 2: pane.setonSerial2X(state); break;
            case 3: pane.setonSerial3X(state); break;
            case 4: pane.setonSerial4X(state); break;
            default: break;
        }
    };
    s.setoffSerialOutX = [](int start) { SetPortView::sharedSetPortView().setoffSerialOutX(start); };
    s.setonSerialOutX = [](int state) { SetPortView::sharedSetPortView().setonSerialOutX(state); };
    s.setCalendarDate = [] { TypeTextHere::sharedTypeTextHere().setCalendarDate(); };
}
