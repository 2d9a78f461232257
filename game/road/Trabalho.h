#pragma once
// Cargo jobs: seven buttons choose a cargo, whose object shows; delivering pays that cargo's
// price and clears the job. One job at a time; choosing another replaces it without pay.
//
// Scene fields: Cargas (seven cargo objects), IdCarga (0 none, 1..7), ValorCargas (seven
// prices). Button operations: SetCarga1 … SetCarga7, EntregarCarga.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Trabalho : public Component {
  public:
    Array<Ref<SceneObject>> Cargas = Array<Ref<SceneObject>>(7);
    int IdCarga = 0;
    Array<float> ValorCargas = Array<float>(7, 0.0f);

    void onTick() override;

    void SetCarga1() { setCarga(1); }
    void SetCarga2() { setCarga(2); }
    void SetCarga3() { setCarga(3); }
    void SetCarga4() { setCarga(4); }
    void SetCarga5() { setCarga(5); }
    void SetCarga6() { setCarga(6); }
    void SetCarga7() { setCarga(7); }
    void EntregarCarga();

    static void reflect(TypeBuilder<Trabalho>& t);

  private:
    void setCarga(int cargo) { IdCarga = cargo; }
};

}  // namespace rodovia
