#pragma once
// Radio > Radio information (W_RADIO_INFO): the connected radio's software
// and code plug versions, read once while the window is built, beside the
// identity and the model data of the working copy. A radio that does not
// answer is reported and the window is not shown.

#include <array>
#include <string>

#include "shell/FormWindow.h"

class MainWindow;

// "%s%s%s." of messages 88/89 (flag A), 90 (flag B) and 91/92 (flag C, by flag B).
std::string formatModelDescription(bool flagA, bool flagB, bool flagC);

class RadioInfoWindow : public FormWindow {
public:
    RadioInfoWindow(MainWindow& main, int commandId);
    ~RadioInfoWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    const std::string& softwareVersion() const { return softwareVersion_; }
    const std::string& codePlugVersion() const { return codePlugVersion_; }

private:
    enum Display { ModelNumber, CpVersion, SerialNumber, SwVersion, Esn, Description, Power, TxBand, RxBand,
                   ChannelSpacing, kDisplayCount };
    bool readRadio();
    void placeIn(MainWindow& main);
    void fillDisplays();

    int commandId_;
    std::string softwareVersion_;
    std::string codePlugVersion_;
    std::array<ui::Object*, kDisplayCount> displays_{};
};
