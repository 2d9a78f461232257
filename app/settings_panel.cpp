/*
 * Draws the settings window over the game and carries each choice to the preferences and to the
 * part that uses it. The constructor hooks drawPanel into the ImGui layer, and handleEvent or the
 * close button switches it through setOpen. The controls read the preferences afresh on each drawn
 * frame and write through the setters, so the preferences are the only copy of the values. Volumes
 * then go to the audio settings and the pad mode to the input layer.
 */
#include "app/settings_panel.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/core/world.h"
#include "engine/input/sdl_input_layer.h"
#include "engine/meta/type_registry.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/imgui/imgui_layer.h"
#include "game/flow/game_settings.h"

namespace rodovia {

namespace {

// 0 and any unknown number mean Auto, so an odd saved value still gives a usable mode.
SdlInputLayer::TouchPadMode padMode(int mode) {
    return mode == 1   ? SdlInputLayer::TouchPadMode::Always
           : mode == 2 ? SdlInputLayer::TouchPadMode::Never
                       : SdlInputLayer::TouchPadMode::Auto;
}

// A value for `key` inside the settings table's range (NaN gives the default).
double inRange(const char* key, double value) {
    return SettingsTable::inRange(gameSetting(key), value);
}

// A slider over the setting's whole range.
bool slider(const char* label, const char* key, float& value) {
    // Returns true on frames where the value changed. ImGui lets a number typed into a slider
    // leave its range, so the setters limit it again.
    const Setting& s = gameSetting(key);
    return ImGui::SliderFloat(label, &value, static_cast<float>(s.min), static_cast<float>(s.max),
                              "%.2f");
}

}  // namespace

// The registered function keeps this pointer, so the panel must stay at its address and outlive
// the layer's last draw. The saved pad mode is applied here, before any panel is opened.
SettingsPanel::SettingsPanel(World& world, ImGuiLayer& gui, SdlInputLayer& input)
    : gui_(gui), input_(input) {
    input_.setTouchPadMode(padMode(world.prefs().getInt(
        kTouchPadsKey, static_cast<int>(gameSetting(kTouchPadsKey).defaultValue))));
    gui_.addPanel([this](World& w) { drawPanel(w); });
}

// The flag and the layer's modal state change together here; setting open_ alone would leave them
// out of step.
void SettingsPanel::setOpen(bool open) {
    open_ = open;
    gui_.setModal(open);
}

// True means the key was used up. Repeats are dropped, or holding Escape would open and close the
// panel over and over.
bool SettingsPanel::handleEvent(const SDL_Event& e, World& world) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) return false;
    // A scene with its own pause panel (the map) takes the key itself, headless too.
    if (const TypeInfo* pause = world.registry().find("Configuracoes")) {
        for (const auto& o : world.objects()) {
            // Only opening is left to the scene: a panel that is already open still closes with
            // the key.
            if (o->activeInHierarchy() && o->getComponent(*pause) && !open_) return false;
        }
    }
    setOpen(!open_);
    return true;
}

void SettingsPanel::setMasterVolume(World& world, float volume) {
    world.prefs().setFloat(kMasterVolumeKey, static_cast<float>(inRange(kMasterVolumeKey, volume)));
    applyAudioSettings(world);
}

void SettingsPanel::setMusicVolume(World& world, float volume) {
    world.prefs().setFloat(kMusicVolumeKey, static_cast<float>(inRange(kMusicVolumeKey, volume)));
    applyAudioSettings(world);
}

void SettingsPanel::setTouchPads(World& world, int mode) {
    world.prefs().setInt(kTouchPadsKey, static_cast<int>(inRange(kTouchPadsKey, mode)));
    input_.setTouchPadMode(padMode(mode));
}

void SettingsPanel::drawPanel(World& world) {
    // Returns before any push or Begin, so a closed panel leaves ImGui's stacks balanced.
    if (!open_) return;
    const CanvasScaler& s = gui_.scaler();
    const float touch = s.minTouchPixels();
    const float font = ImGui::GetFontSize();
    // Every control at least a thumb high.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(font * 0.6f, std::max(4.0f, (touch - font) / 2)));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(font * 0.6f, font * 0.6f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(font, font));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, font * 0.4f);
    // At least 14 thumbs wide but within 90% of the screen: at scale 1 with 48-pixel thumbs that
    // is 672, or 630 on a screen 700 wide.
    const float width = std::min(s.width() * 0.9f, std::max(560 * s.scale(), 14 * touch));
    ImGui::SetNextWindowSize(ImVec2(width, 0));
    ImGui::SetNextWindowPos(ImVec2(s.width() / 2, s.height() / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    const StringTable& words = world.strings();
    // ImGui takes the window's identity from the part after ###, so it stays the same window when
    // the title's language changes.
    const std::string title = words.text("settings.title") + "###settings";
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    // A negative width leaves that much room at the right, here nine font sizes for the labels.
    ImGui::PushItemWidth(-font * 9);
    float master = world.prefs().getFloat(kMasterVolumeKey, 1.0f);
    const std::string masterLabel = words.text("settings.masterVolumeSlider") + "##master";
    if (slider(masterLabel.c_str(), kMasterVolumeKey, master)) setMasterVolume(world, master);
    float music = world.prefs().getFloat(kMusicVolumeKey, 1.0f);
    const std::string musicLabel = words.text("settings.musicVolumeSlider") + "##music";
    if (slider(musicLabel.c_str(), kMusicVolumeKey, music)) setMusicVolume(world, music);
    ImGui::PopItemWidth();
    ImGui::TextUnformatted(words.text("settings.touchControls").c_str());
    const int pads = world.prefs().getInt(kTouchPadsKey, 0);
    // The position in this list is the stored mode, so the order has to match padMode.
    const char* keys[] = {"settings.padsAuto", "settings.padsAlways", "settings.padsNever"};
    for (int i = 0; i < 3; ++i) {
        if (i) ImGui::SameLine();
        const std::string name = words.text(keys[i]) + "##pads" + std::to_string(i);
        if (ImGui::RadioButton(name.c_str(), pads == i)) setTouchPads(world, i);
    }
    ImGui::TextUnformatted(words.text("hud.touchLayout").c_str());
    const int layout = world.prefs().getInt(SdlInputLayer::kTouchLayoutKey, 0);
    const char* layouts[] = {"hud.touchButtons", "hud.touchWheel"};
    for (int i = 0; i < 2; ++i) {
        if (i) ImGui::SameLine();
        const std::string name = words.text(layouts[i]) + "##layout" + std::to_string(i);
        if (ImGui::RadioButton(name.c_str(), layout == i))
            world.prefs().setInt(SdlInputLayer::kTouchLayoutKey, i);
    }
    const std::string close = words.text("button.closeAd") + "##close";
    // Closing here takes effect at the next draw; this one must still reach End and the pops.
    if (ImGui::Button(close.c_str(), ImVec2(-1, 0))) setOpen(false);
    ImGui::End();
    // Must equal the number of PushStyleVar calls above.
    ImGui::PopStyleVar(4);
}

}  // namespace rodovia
