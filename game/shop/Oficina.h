#pragma once
// The workshop: sells and applies four sticker families of nine stickers (base, P1, P2, P3),
// the Px part and the spoiler; previews the browsed item of an entered family and, on leaving,
// shows what is owned and in use. Writes the 76 workshop keys and mirrors every frame.
//
// Scene fields: prices (ValorAdesivos.., ValorPx, ValorAerofolio), object arrays (Adesivos..,
// Px, Aerofolio), browse indices (Index..), browse buttons (BotaoProximo../BotaoAnterior.. for
// the base family, Px and spoiler), last indices (Quantidade..), entered flags (AdesivoBool..,
// PxBool, AerofolioBool), buy and use buttons (BotaoComprar../BotaoUsar..).
// Button operations, for each of the families Adesivos, AdesivosP1..P3, Px and Aerofolio:
// Comprar.., Usar.., Entrar.., Sair.., Proximo.., Anterior...
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/wrapping.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Oficina : public Component {
  public:
    Array<float> ValorAdesivos = Array<float>(9, 0.0f);
    Array<float> ValorAdesivosP1 = Array<float>(9, 0.0f);
    Array<float> ValorAdesivosP2 = Array<float>(9, 0.0f);
    Array<float> ValorAdesivosP3 = Array<float>(9, 0.0f);
    float ValorPx = 0;
    float ValorAerofolio = 0;
    Array<Ref<SceneObject>> Adesivos;
    Array<Ref<SceneObject>> AdesivosP1;
    Array<Ref<SceneObject>> AdesivosP2;
    Array<Ref<SceneObject>> AdesivosP3;
    Array<Ref<SceneObject>> Px;
    Array<Ref<SceneObject>> Aerofolio;
    int IndexAdesivos = 0;
    int IndexAdesivosP1 = 0;
    int IndexAdesivosP2 = 0;
    int IndexAdesivosP3 = 0;
    int IndexPx = 0;
    int IndexAerofolio = 0;
    Ref<SceneObject> BotaoProximoAdesivos;
    Ref<SceneObject> BotaoAnteriorAdesivos;
    Ref<SceneObject> BotaoProximoPx;
    Ref<SceneObject> BotaoAnteriorPx;
    Ref<SceneObject> BotaoProximoAerofolio;
    Ref<SceneObject> BotaoAnteriorAerofolio;
    float QuantidadeAdesivos = 0;
    float QuantidadePx = 0;
    float QuantidadeAerofolio = 0;
    bool AdesivoBool = false;
    bool AdesivoBoolP1 = false;
    bool AdesivoBoolP2 = false;
    bool AdesivoBoolP3 = false;
    bool PxBool = false;
    bool AerofolioBool = false;
    Ref<SceneObject> BotaoComprarAdv;
    Ref<SceneObject> BotaoUsarAdv;
    Ref<SceneObject> BotaoComprarAdvP1;
    Ref<SceneObject> BotaoUsarAdvP1;
    Ref<SceneObject> BotaoComprarAdvP2;
    Ref<SceneObject> BotaoUsarAdvP2;
    Ref<SceneObject> BotaoComprarAdvP3;
    Ref<SceneObject> BotaoUsarAdvP3;
    Ref<SceneObject> BotaoComprarPx;
    Ref<SceneObject> BotaoUsarPx;
    Ref<SceneObject> BotaoComprarAero;
    Ref<SceneObject> BotaoUsarAero;

    void onTick() override;

    void ComprarAdesivos() { comprarAdesivo(0); }
    void ComprarAdesivosP1() { comprarAdesivo(1); }
    void ComprarAdesivosP2() { comprarAdesivo(2); }
    void ComprarAdesivosP3() { comprarAdesivo(3); }
    void UsarAdesivos() { usarAdesivo(0); }
    void UsarAdesivosP1() { usarAdesivo(1); }
    void UsarAdesivosP2() { usarAdesivo(2); }
    void UsarAdesivosP3() { usarAdesivo(3); }
    void EntrarAdesivos() { AdesivoBool = true; }
    void EntrarAdesivosP1() { AdesivoBoolP1 = true; }
    void EntrarAdesivosP2() { AdesivoBoolP2 = true; }
    void EntrarAdesivosP3() { AdesivoBoolP3 = true; }
    void SairAdesivos() { sairAdesivo(0); }
    void SairAdesivosP1() { sairAdesivo(1); }
    void SairAdesivosP2() { sairAdesivo(2); }
    void SairAdesivosP3() { sairAdesivo(3); }
    void ProximoAdesivos() { IndexAdesivos = wrappingAdd(IndexAdesivos, 1); }
    void ProximoAdesivosP1() { IndexAdesivosP1 = wrappingAdd(IndexAdesivosP1, 1); }
    void ProximoAdesivosP2() { IndexAdesivosP2 = wrappingAdd(IndexAdesivosP2, 1); }
    void ProximoAdesivosP3() { IndexAdesivosP3 = wrappingAdd(IndexAdesivosP3, 1); }
    void AnteriorAdesivos() { IndexAdesivos = wrappingAdd(IndexAdesivos, -1); }
    void AnteriorAdesivosP1() { IndexAdesivosP1 = wrappingAdd(IndexAdesivosP1, -1); }
    void AnteriorAdesivosP2() { IndexAdesivosP2 = wrappingAdd(IndexAdesivosP2, -1); }
    void AnteriorAdesivosP3() { IndexAdesivosP3 = wrappingAdd(IndexAdesivosP3, -1); }

    void ComprarPx() { comprarExtra(px()); }
    void ComprarAerofolio() { comprarExtra(aerofolio()); }
    void UsarPx() { usarExtra(px()); }
    void UsarAerofolio() { usarExtra(aerofolio()); }
    void EntrarPx() { PxBool = true; }
    void EntrarAerofolio() { AerofolioBool = true; }
    void SairPx() { sairExtra(px()); }
    void SairAerofolio() { sairExtra(aerofolio()); }
    void ProximoPx() { IndexPx = wrappingAdd(IndexPx, 1); }
    void ProximoAerofolio() { IndexAerofolio = wrappingAdd(IndexAerofolio, 1); }
    void AnteriorPx() { IndexPx = wrappingAdd(IndexPx, -1); }
    void AnteriorAerofolio() { IndexAerofolio = wrappingAdd(IndexAerofolio, -1); }

    static void reflect(TypeBuilder<Oficina>& t);

  private:
    // One sticker family's fields and store arrays, by role.
    struct Familia {
        Array<Ref<SceneObject>>& objetos;
        Array<float>& valores;
        int& indice;
        bool& entrou;
        Ref<SceneObject>& comprar;
        Ref<SceneObject>& usar;
        Array<float>& possuiFloat;
        Array<bool>& possuiBool;
        Array<float>& usarFloat;
        Array<bool>& usarBool;
    };
    // The Px part or the spoiler: one ownable item, entry 0 of its objects.
    struct Extra {
        Array<Ref<SceneObject>>& objetos;
        float& valor;
        int& indice;
        bool& entrou;
        Ref<SceneObject>& proximo;
        Ref<SceneObject>& anterior;
        float& quantidade;
        Ref<SceneObject>& comprar;
        Ref<SceneObject>& usar;
        float& possuiFloat;
        Array<bool>& possuiBool;
        float& usarFloat;
        Array<bool>& usarBool;
    };

    Familia familia(int f);
    Extra px();
    Extra aerofolio();

    void comprarAdesivo(int f);
    void usarAdesivo(int f);
    void sairAdesivo(int f);
    void comprarExtra(const Extra& e);
    void usarExtra(const Extra& e);
    void sairExtra(const Extra& e);
};

}  // namespace rodovia
