#pragma once
// The list of Bluetooth devices in range (interface "MainMenuBluetoothFind"): address,
// name, device class and connection state, so that the user can find the device's
// name. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/bluetooth.h"

namespace platform {
class Button;
class Control;
class ProgressIndicator;
class TableView;
class TextField;
class Window;
}  // namespace platform

// Registers the builders of "MainMenuBluetooth" (owner: an RFCOMMSPPController) and
// "MainMenuBluetoothFind" (owner: a BluetoothExplorerWindow). Main thread.
void registerBluetoothInterfaces();

struct BluetoothCellSize {
    double width, height;
};
extern const BluetoothCellSize gCellSize;       // 329 x 70, a list cell
extern const BluetoothCellSize gCellImageSize;  // 48 x 48, the cell's image

// Names of the device classes shown in the list ("Unclassified" for any other value).
std::string GetStringForMajorCOD(int major);
std::string GetStringForMinorCOD(int major, int minor);

class BluetoothExplorerWindow : public platform::bluetooth::InquiryDelegate {
  public:
    BluetoothExplorerWindow();
    ~BluetoothExplorerWindow() override;

    // ---- Window parts, made by the interface "MainMenuBluetoothFind" (each use checks
    // for the part).
    struct Cell {
        std::string title;
        std::string image;  // "BluetoothLogo.tiff", drawn at gCellImageSize
        std::shared_ptr<platform::bluetooth::Device> tag;
    };
    std::vector<Cell> _buttonMatrix;  // the list's cells, one row per device
    BluetoothCellSize cellSize{0, 0};
    std::unique_ptr<platform::Window> window;
    platform::TableView* _matrixView = nullptr;  // shows _buttonMatrix
    platform::ProgressIndicator* _progressBar = nullptr;
    platform::Button* _searchButton = nullptr;
    platform::TextField* _messageText = nullptr;

    // Loading the window (the builder calls it). Without Bluetooth hardware it shows a
    // message and closes; the program goes on.
    void awakeFromNib();

    void handleSearchButton(platform::Control* sender);
    void clearFoundDevices(platform::Control* sender);
    int startInquiry();
    int stopInquiry();
    void deviceListDoubleAction();

    void addDeviceToList(const std::shared_ptr<platform::bluetooth::Device>& device);
    void updateDeviceInfoInList(const std::shared_ptr<platform::bluetooth::Device>& device);
    bool saveNewDeviceIfAcceptable(const std::shared_ptr<platform::bluetooth::Device>& device);

    // ---- Inquiry events.
    void deviceInquiryStarted(platform::bluetooth::Inquiry* inquiry) override;
    void deviceInquiryDeviceFound(platform::bluetooth::Inquiry* inquiry,
                                  std::shared_ptr<platform::bluetooth::Device> device) override;
    void deviceInquiryUpdatingDeviceNamesStarted(platform::bluetooth::Inquiry* inquiry,
                                                 int devicesRemaining) override;
    void deviceInquiryDeviceNameUpdated(platform::bluetooth::Inquiry* inquiry,
                                        std::shared_ptr<platform::bluetooth::Device> device,
                                        int devicesRemaining) override;
    void deviceInquiryComplete(platform::bluetooth::Inquiry* inquiry, int error, bool aborted) override;

    std::shared_ptr<platform::bluetooth::Inquiry> _inquiry;
    bool _busy = false;
    std::optional<std::vector<std::shared_ptr<platform::bluetooth::Device>>> _foundDevices;

    // The status line's text ("" without a window).
    std::string messageText() const;

  private:
    void setMessage(const std::string& text);
    void reloadList();
    static std::string cellTitle(const platform::bluetooth::Device& device);
};
