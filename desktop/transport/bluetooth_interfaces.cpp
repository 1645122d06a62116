// The builders of the two Bluetooth windows.
#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/transport/BluetoothExplorerWindow.h"
#include "platform/appkit/appkit.h"

namespace {

void buildLinkWindow(RFCOMMSPPController& owner) {
    using namespace platform;
    auto window = std::make_unique<Window>(NSMakeRect(200, 400, 420, 260),
                                           NSTitledWindowMask | NSClosableWindowMask, "Bluetooth Device");
    View& content = window->contentView();
    owner.mOpenButton = content.add<Button>(NSMakeRect(20, 20, 90, 28), "open");
    owner.mOpenButton->setAction(&owner, &RFCOMMSPPController::openConnectionAction);
    owner.mCloseButton = content.add<Button>(NSMakeRect(120, 20, 90, 28), "close");
    owner.mCloseButton->setAction(&owner, &RFCOMMSPPController::closeConnectonAction);
    owner.mCloseButton->setEnabled(false);
    owner.mLogASCIIView = content.add<TextView>(NSMakeRect(20, 60, 185, 180));
    owner.mLogHEXView = content.add<TextView>(NSMakeRect(215, 60, 185, 180));
    window->shouldClose = [&owner](Window&) { return owner.windowShouldClose(nullptr); };
    owner.mRFCOMMSPPTestWindow = window.get();
    window->makeKeyAndOrderFront();
    owner.window = std::move(window);
}

void buildDeviceListWindow(BluetoothExplorerWindow& owner) {
    using namespace platform;
    auto window = std::make_unique<Window>(NSMakeRect(240, 300, gCellSize.width + 40, 420),
                                           NSTitledWindowMask | NSClosableWindowMask, "Bluetooth Devices");
    View& content = window->contentView();
    auto* list = content.add<TableView>(NSMakeRect(20, 80, gCellSize.width, 300));
    list->addTableColumn("device", "Device", gCellSize.width);
    list->numberOfRowsInTableView = [&owner] { return static_cast<int>(owner._buttonMatrix.size()); };
    list->objectValueForTableColumn = [&owner](const TableColumn&, int row) {
        return row >= 0 && static_cast<size_t>(row) < owner._buttonMatrix.size()
                   ? owner._buttonMatrix[static_cast<size_t>(row)].title
                   : std::string();
    };
    list->doubleAction = [&owner](Control*) { owner.deviceListDoubleAction(); };
    owner._matrixView = list;
    owner._searchButton = content.add<Button>(NSMakeRect(20, 20, 90, 28), "Search");
    owner._searchButton->setAction(&owner, &BluetoothExplorerWindow::handleSearchButton);
    auto* clear = content.add<Button>(NSMakeRect(120, 20, 90, 28), "Clear");
    clear->setAction(&owner, &BluetoothExplorerWindow::clearFoundDevices);
    owner._progressBar = content.add<ProgressIndicator>(NSMakeRect(220, 24, 20, 20));
    owner._progressBar->setIndeterminate(true);
    owner._messageText = static_cast<TextField*>(
        content.addSubview(TextField::label(NSMakeRect(20, 52, gCellSize.width, 20), "")));
    window->makeKeyAndOrderFront();
    owner.window = std::move(window);
    owner.awakeFromNib();
}

}  // namespace

void registerBluetoothInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add<RFCOMMSPPController>("MainMenuBluetooth", buildLinkWindow);
    registry.add<BluetoothExplorerWindow>("MainMenuBluetoothFind", buildDeviceListWindow);
}
