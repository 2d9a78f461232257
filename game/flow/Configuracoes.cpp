/*
 * Keeps the settings fields, the preference store and the scene's objects in step. At start the
 * saved values are read into the fields, and the scene's radar limits and culling distances are
 * kept as baselines. Each frame then mends the fields, saves them and pushes them into the
 * objects, so most button operations need only change a field. Pausing also acts at once on the
 * clock and the panel.
 */
#include "game/flow/Configuracoes.h"

#include <algorithm>

#include "engine/audio/audio_module.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "game/flow/game_settings.h"

namespace rodovia {

namespace {

constexpr float kMphPerKmh = 0.621371f;
// Indexed directly by Qualidade, so the settings table's range for it must stay within 0 to 2.
constexpr float kQualityScale[] = {0.5f, 0.75f, 1.0f};

// The settings table's range for `key`; a value outside it (NaN too) is mended with one line.
float mended(const char* key, float value, Log& log) {
    return static_cast<float>(SettingsTable::heal(gameSetting(key), value, "Configuracoes", log));
}
int mended(const char* key, int value, Log& log) {
    return static_cast<int>(SettingsTable::heal(gameSetting(key), value, "Configuracoes", log));
}
// For operations bound to buttons: the value brought into range, quietly.
float inRange(const char* key, float value) {
    return static_cast<float>(SettingsTable::inRange(gameSetting(key), value));
}
int inRange(const char* key, int value) {
    return static_cast<int>(SettingsTable::inRange(gameSetting(key), value));
}

// Ties a save key to the member holding the key's name, so loading, saving and resetting can loop
// over one table.
struct KeySetting {
    const char* key;
    std::string Configuracoes::*field;
    const char* fallback;
};
// The fallbacks repeat the field defaults in the header, so change both together.
const KeySetting kKeys[] = {
    {"Config.Tecla.Acelerar", &Configuracoes::TeclaAcelerar, "w"},
    {"Config.Tecla.Frear", &Configuracoes::TeclaFrear, "s"},
    {"Config.Tecla.Esquerda", &Configuracoes::TeclaEsquerda, "a"},
    {"Config.Tecla.Direita", &Configuracoes::TeclaDireita, "d"},
    {"Config.Tecla.FreioMao", &Configuracoes::TeclaFreioMao, "space"},
};

// Gives -1 for a name that is not in the list; save then leaves the stored entry alone.
int keyIndex(const std::string& name) {
    const auto& names = Configuracoes::keyNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

// The position in this list is what gets saved: a to z are 0 to 25, the digits 26 to 35, space 36.
// Add new names at the end, because inserting or reordering would make saved positions mean other
// keys.
const std::vector<std::string>& Configuracoes::keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        for (const char* k : {"space", "up", "down", "left", "right", "left shift", "right shift",
                              "left ctrl", "return"})
            n.emplace_back(k);
        return n;
    }();
    return names;
}

// Each field's current value is passed as the default, so an entry that was never saved keeps what
// the scene set.
void Configuracoes::load() {
    PreferenceStore& p = prefs();
    VolumeGeral = p.getFloat(kMasterVolumeKey, VolumeGeral);
    VolumeMusica = p.getFloat(kMusicVolumeKey, VolumeMusica);
    Unidade = p.getInt("Config.Unidade", static_cast<int>(Unidade)) == 0 ? SpeedUnit::mph
                                                                         : SpeedUnit::kmh;
    Idioma = p.getInt("Config.Idioma", Idioma);
    Qualidade = p.getInt("Config.Qualidade", Qualidade);
    Trafego = p.getInt("Config.Trafego", Trafego);
    MostrarFPS = p.getInt("Config.MostrarFPS", MostrarFPS ? 1 : 0) != 0;
    const auto& names = keyNames();
    for (const KeySetting& k : kKeys) {
        // A position outside the list, including -1 for an unknown current name, leaves the field
        // as it was.
        const int i = p.getInt(k.key, keyIndex(this->*k.field));
        if (i >= 0 && i < static_cast<int>(names.size()))
            this->*k.field = names[static_cast<size_t>(i)];
    }
}

// The saved volumes start at -1, meaning nothing written yet, so the first call does not compare
// against the store. Later, if we last wrote 0.8 and the store now holds 0.4, the field becomes
// 0.4, even over a change made to the field in the same frame.
void Configuracoes::save() {
    PreferenceStore& p = prefs();
    // The settings panel writes the same keys: a value it wrote since our last write wins.
    if (savedMaster_ >= 0 && p.getFloat(kMasterVolumeKey, VolumeGeral) != savedMaster_)
        VolumeGeral = p.getFloat(kMasterVolumeKey, VolumeGeral);
    if (savedMusic_ >= 0 && p.getFloat(kMusicVolumeKey, VolumeMusica) != savedMusic_)
        VolumeMusica = p.getFloat(kMusicVolumeKey, VolumeMusica);
    // This runs every frame, so the audio settings are reapplied only when a volume differs from
    // the last one written.
    if (VolumeGeral != savedMaster_ || VolumeMusica != savedMusic_) {
        p.setFloat(kMasterVolumeKey, VolumeGeral);
        p.setFloat(kMusicVolumeKey, VolumeMusica);
        savedMaster_ = VolumeGeral;
        savedMusic_ = VolumeMusica;
        applyAudioSettings(world());
    }
    p.setInt("Config.Unidade", static_cast<int>(Unidade));
    p.setInt("Config.Idioma", Idioma);
    p.setInt("Config.Qualidade", Qualidade);
    p.setInt("Config.Trafego", Trafego);
    p.setInt("Config.MostrarFPS", MostrarFPS ? 1 : 0);
    for (const KeySetting& k : kKeys) {
        const int i = keyIndex(this->*k.field);
        if (i >= 0) p.setInt(k.key, i);
    }
}

void Configuracoes::onStart() {
    load();
    for (size_t i = 0; i < Radares.size(); ++i) {
        // The scene gives limits in the speedometer's unit at load.
        const float limit = Radares[static_cast<long long>(i)]->VelocidadePermitida;
        // Must be read before the first tick, which overwrites the speedometer's unit with
        // Unidade. A limit of 50 in mph is kept as 50 / 0.621371, about 80.5 km/h; without a
        // speedometer the limit is taken as km/h.
        const bool mph = Velocimetro && Velocimetro->speedUnit == SpeedUnit::mph;
        radarLimitsKmh_.push_back(mph ? limit / kMphPerKmh : limit);
    }
    // onTick overwrites DistanciaMaxima, so the scene's distances are kept here; scaling the live
    // value instead would shrink it again every frame at the lower tiers.
    for (size_t i = 0; i < Culling.size(); ++i)
        cullingDistances_.push_back(Culling[static_cast<long long>(i)]->DistanciaMaxima);
    Pausado = false;
}

void Configuracoes::applyLocale() {
    // appliedLocale_ starts at -1, so the first call goes through even for index 0; after that
    // only a change of Idioma sets the culture.
    if (Idioma == appliedLocale_) return;
    appliedLocale_ = Idioma;
    const size_t i = static_cast<size_t>(std::clamp(Idioma, 0, 3));
    // "The device's language" is the culture the game was started with: --locale when given.
    world().setCulture(i == 0 ? world().deviceCulture() : Culture::named(kLocales[i]));
}

void Configuracoes::onTick() {
    // Escape, or a phone's back button, opens and closes the pause panel.
    if (input().keyDown("escape") || input().keyDown("ac back")) AlternarPausa();
    // Mending comes before save, so a bad field value is not stored, and before Qualidade is used
    // as an index below.
    Log& l = log();
    VolumeGeral = mended(kMasterVolumeKey, VolumeGeral, l);
    VolumeMusica = mended(kMusicVolumeKey, VolumeMusica, l);
    Qualidade = mended("Config.Qualidade", Qualidade, l);
    Trafego = mended("Config.Trafego", Trafego, l);
    Idioma = mended("Config.Idioma", Idioma, l);
    save();
    applyLocale();
    if (Velocimetro) Velocimetro->speedUnit = Unidade;
    const float unit = Unidade == SpeedUnit::mph ? kMphPerKmh : 1.0f;
    // Computed from the kept km/h limit each time, so switching units back and forth adds no
    // rounding error: 80 km/h shows as 80 or about 49.7. The double bound covers an array whose
    // length changed after start.
    for (size_t i = 0; i < radarLimitsKmh_.size() && i < Radares.size(); ++i)
        Radares[static_cast<long long>(i)]->VelocidadePermitida = radarLimitsKmh_[i] * unit;
    if (Veiculo) {
        Veiculo->throttleKey = TeclaAcelerar;
        Veiculo->brakeKey = TeclaFrear;
        Veiculo->leftKey = TeclaEsquerda;
        Veiculo->rightKey = TeclaDireita;
        Veiculo->handbrakeKey = TeclaFreioMao;
    }
    if (Gerador) Gerador->Quantidade = Trafego;
    if (FPS) FPS->setActive(MostrarFPS);
    // The renderer spends by the same tier: shadows, render scale, anti-aliasing.
    if (auto* renderer = world().system<Renderer>())
        renderer->settings.quality = static_cast<RenderQuality>(Qualidade);
    const float q = kQualityScale[Qualidade];
    // At tier 0 a scene distance of 200 becomes 100, at tier 1 it becomes 150.
    for (size_t i = 0; i < cullingDistances_.size() && i < Culling.size(); ++i)
        Culling[static_cast<long long>(i)]->DistanciaMaxima = cullingDistances_[i] * q;
    if (PainelPausa) PainelPausa->setActive(Pausado);
}

void Configuracoes::Pausar() {
    Pausado = true;
    world().time().timeScale = 0;
    if (PainelPausa) PainelPausa->setActive(true);
}

// Sets the time scale to 1 rather than to its value before the pause, so a different scale in use
// then is not restored.
void Configuracoes::Continuar() {
    Pausado = false;
    world().time().timeScale = 1;
    if (PainelPausa) PainelPausa->setActive(false);
}

// The setters only change the field; the next tick saves and applies it. Bringing the value into
// range here keeps a button's argument from causing a log line when the fields are mended.
void Configuracoes::DefinirVolumeGeral(float v) { VolumeGeral = inRange(kMasterVolumeKey, v); }
void Configuracoes::DefinirVolumeMusica(float v) { VolumeMusica = inRange(kMusicVolumeKey, v); }
void Configuracoes::AlternarUnidade() {
    Unidade = Unidade == SpeedUnit::kmh ? SpeedUnit::mph : SpeedUnit::kmh;
}
void Configuracoes::DefinirIdioma(int i) { Idioma = inRange("Config.Idioma", i); }
void Configuracoes::DefinirQualidade(int q) { Qualidade = inRange("Config.Qualidade", q); }
void Configuracoes::DefinirTrafego(int n) { Trafego = inRange("Config.Trafego", n); }
// The vehicle receives the restored keys on the next tick, which also saves them.
void Configuracoes::RedefinirTeclas() {
    for (const KeySetting& k : kKeys) this->*k.field = k.fallback;
}

void Configuracoes::reflect(TypeBuilder<Configuracoes>& t) {
    FIELD(t, VolumeGeral);
    FIELD(t, VolumeMusica);
    FIELD(t, Unidade);
    FIELD(t, Idioma);
    FIELD(t, Qualidade);
    FIELD(t, Trafego);
    FIELD(t, MostrarFPS);
    FIELD(t, TeclaAcelerar);
    FIELD(t, TeclaFrear);
    FIELD(t, TeclaEsquerda);
    FIELD(t, TeclaDireita);
    FIELD(t, TeclaFreioMao);
    FIELD(t, Pausado);
    FIELD(t, Velocimetro);
    FIELD(t, Radares);
    FIELD(t, Veiculo);
    FIELD(t, Gerador);
    FIELD(t, FPS);
    FIELD(t, Culling);
    FIELD(t, PainelPausa);
    OPERATION(t, Pausar);
    OPERATION(t, Continuar);
    OPERATION(t, AlternarPausa);
    OPERATION(t, DefinirVolumeGeral);
    OPERATION(t, DefinirVolumeMusica);
    OPERATION(t, AlternarUnidade);
    OPERATION(t, DefinirUnidade);
    OPERATION(t, DefinirIdioma);
    OPERATION(t, DefinirQualidade);
    OPERATION(t, DefinirTrafego);
    OPERATION(t, AlternarFPS);
    OPERATION(t, RedefinirTeclas);
}

}  // namespace rodovia
