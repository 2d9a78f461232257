#pragma once
// The player's settings, saved in the preference store and applied every frame, and the
// pause: Pausar stops game time (time scale 0) and shows the pause panel, Continuar resumes;
// the key "escape" (or a phone's back button, "ac back") does either.
//
// Settings (field, save key); their defaults, ranges and descriptions are the settings table's
// (game/flow/game_settings.cpp), and a value outside its range (NaN too) is mended each frame
// with one log line:
//   VolumeGeral    "settings.masterVolume"  master volume of the whole mix
//   VolumeMusica   "settings.musicVolume"   volume of the music sources
//                  (the engine's own settings: the settings panel shows the same values)
//   Unidade        "Config.Unidade"         speedometer unit; radar limits follow it
//   Idioma         "Config.Idioma"          0 the device's locale (--locale when given),
//                                           1 pt_BR, 2 en_US, 3 es_ES: words, money and
//                                           number formats together
//   Qualidade      "Config.Qualidade"       culling distances (x0.5, x0.75, x1 of the scene's)
//                                           and the renderer's tier (shadows, scale, samples)
//   Trafego        "Config.Trafego"         traffic vehicles
//   MostrarFPS     "Config.MostrarFPS"      the frame-rate overlay
//   TeclaAcelerar, TeclaFrear, TeclaEsquerda, TeclaDireita, TeclaFreioMao
//                  "Config.Tecla.<name>"    the truck's keys, saved as their place in
//                                           keyNames()
// Scene fields: Velocimetro, Radares, Veiculo, Gerador, FPS (the overlay's object),
// Culling, PainelPausa (all optional).
// Operations: Pausar, Continuar, AlternarPausa, DefinirVolumeGeral(v), DefinirVolumeMusica(v),
// AlternarUnidade, DefinirUnidade(u) (0 mph, 1 km/h), DefinirIdioma(i), DefinirQualidade(q),
// DefinirTrafego(n), AlternarFPS, RedefinirTeclas.
#include <array>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/vehicle_controller.h"
#include "game/road/Radar.h"
#include "game/road/SpeedOMeter.h"
#include "game/road/SpeedUnit.h"
#include "game/world/GeradorTrafego.h"
#include "game/world/Otimizacao.h"

namespace rodovia {

class Configuracoes : public Component {
  public:
    static constexpr std::array<const char*, 4> kLocales = {"", "pt_BR", "en_US", "es_ES"};
    static const std::vector<std::string>& keyNames();

    float VolumeGeral = 1;
    float VolumeMusica = 1;
    SpeedUnit Unidade = SpeedUnit::kmh;
    int Idioma = 0;
    int Qualidade = 2;
    int Trafego = 20;
    bool MostrarFPS = false;
    std::string TeclaAcelerar = "w";
    std::string TeclaFrear = "s";
    std::string TeclaEsquerda = "a";
    std::string TeclaDireita = "d";
    std::string TeclaFreioMao = "space";
    bool Pausado = false;

    Ref<SpeedOMeter> Velocimetro;
    Array<Ref<Radar>> Radares;
    Ref<VehicleController> Veiculo;
    Ref<GeradorTrafego> Gerador;
    Ref<SceneObject> FPS;
    Array<Ref<Otimizacao>> Culling;
    Ref<SceneObject> PainelPausa;

    void onStart() override;
    void onTick() override;

    void Pausar();
    void Continuar();
    void AlternarPausa() { Pausado ? Continuar() : Pausar(); }
    void DefinirVolumeGeral(float v);
    void DefinirVolumeMusica(float v);
    void AlternarUnidade();
    void DefinirUnidade(int u) { Unidade = u == 0 ? SpeedUnit::mph : SpeedUnit::kmh; }
    void DefinirIdioma(int i);
    void DefinirQualidade(int q);
    void DefinirTrafego(int n);
    void AlternarFPS() { MostrarFPS = !MostrarFPS; }
    void RedefinirTeclas();

    static void reflect(TypeBuilder<Configuracoes>& t);

  private:
    void load();
    void save();
    void applyLocale();

    std::vector<float> radarLimitsKmh_;
    std::vector<float> cullingDistances_;
    float savedMaster_ = -1, savedMusic_ = -1;  // what this component last wrote
    int appliedLocale_ = -1;
};

}  // namespace rodovia
