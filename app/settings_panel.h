#pragma once
// The player's settings in the window: Escape (or a phone's back button) opens and closes a
// panel with the master and music volumes and whether the touch pads show. Each change is
// kept in the preference store at once and heard or seen at once.
#include "engine/window/window_layer.h"

namespace rodovia {

class ImGuiLayer;
class SdlInputLayer;

class SettingsPanel final : public WindowLayer {
  public:
    // Preference keys (the volumes' keys are the audio module's).
    static constexpr const char* kTouchPadsKey = "settings.touchPads";  // 0 auto, 1 on, 2 off

    // Registers its panel with `gui`; both layers outlive this one. Applies the stored touch
    // pad setting.
    SettingsPanel(World& world, ImGuiLayer& gui, SdlInputLayer& input);

    bool handleEvent(const SDL_Event& event, World& world) override;

    [[nodiscard]] bool open() const { return open_; }
    void setOpen(bool open);

    // What the panel's controls do.
    static void setMasterVolume(World& world, float volume);
    static void setMusicVolume(World& world, float volume);
    void setTouchPads(World& world, int mode);

  private:
    void drawPanel(World& world);

    ImGuiLayer& gui_;
    SdlInputLayer& input_;
    bool open_ = false;
};

}  // namespace rodovia
