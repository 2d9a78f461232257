#pragma once
// The route search written out literally: object nodes linked by pointers, plain open and closed
// lists scanned from front to back. Slow by design; the tests and benchmarks measure the real
// search against it. Its arithmetic is written independently of RouteCost.h on purpose, with
// the same saturation at the int range.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/vector3.h"
#include "game/navigation/Point.h"

namespace rodovia::literal {

struct Ponto {
    Ponto* origem = nullptr;
    std::vector<Ponto*> Destinos;
    Vector3 posicao;
    int peso = 0;
    int gCost = 0;
    int hCost = 0;
    int indice = -1;  // bookkeeping for comparisons only; -1 for a stray node

    int fCost() const {
        long long s = static_cast<long long>(gCost) + hCost + peso;
        return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
    }
};

class Gps {
  public:
    // What the start hook does with the stored points.
    explicit Gps(std::span<const Point> points) {
        for (size_t i = 0; i < points.size(); ++i) {
            auto p = std::make_unique<Ponto>();
            p->posicao = points[i].position;
            p->peso = points[i].weight;
            p->Destinos.resize(points[i].neighbours.size());
            p->indice = static_cast<int>(i);
            pontos.push_back(std::move(p));
        }
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t j = 0; j < points[i].neighbours.size(); ++j)
                pontos[i]->Destinos[j] = pontos[static_cast<size_t>(points[i].neighbours[j])].get();
        }
    }

    Ponto* FindNearestPoint(Vector3 posicao) {
        avulsos.push_back(std::make_unique<Ponto>());
        Ponto* escolhido = avulsos.back().get();
        float menor = FLT_MAX;
        for (auto& p : pontos) {
            float dx = p->posicao.x - posicao.x;
            float dy = p->posicao.y - posicao.y;
            float dz = p->posicao.z - posicao.z;
            float d = dx * dx + dy * dy + dz * dz;
            if (d < menor) {
                menor = d;
                escolhido = p.get();
            }
        }
        return escolhido;
    }

    static int CalcularDistancia(const Ponto* origem, const Ponto* destino) {
        float dx = origem->posicao.x - destino->posicao.x;
        float dy = origem->posicao.y - destino->posicao.y;
        float dz = origem->posicao.z - destino->posicao.z;
        float d = dx * dx + dy * dy + dz * dz;
        if (std::isnan(d) || d >= 2147483648.0f) return INT_MAX;
        return static_cast<int>(d);
    }

    static Ponto* MenorFCost(const std::vector<Ponto*>& verticesListaAberta) {
        Ponto* menor = verticesListaAberta[0];
        for (Ponto* p : verticesListaAberta) {
            if (p->fCost() < menor->fCost()) menor = p;
        }
        return menor;
    }

    // Returns the stored route, or nullptr when there is none.
    const std::vector<Ponto*>* FindRoute(Ponto* inicio, Ponto* destino) {
        listaAberta.clear();
        listaFechada.clear();
        listaAberta.push_back(inicio);
        for (auto& p : pontos) {
            p->gCost = INT_MAX;
            p->origem = nullptr;
        }
        inicio->gCost = 0;
        inicio->hCost = CalcularDistancia(inicio, destino);
        while (!listaAberta.empty()) {
            Ponto* atual = MenorFCost(listaAberta);
            if (atual == destino) {
                rota = RetornarCaminho(destino);
                return &rota;
            }
            listaAberta.erase(std::find(listaAberta.begin(), listaAberta.end(), atual));
            listaFechada.push_back(atual);
            for (Ponto* v : atual->Destinos) {
                if (std::find(listaFechada.begin(), listaFechada.end(), v) != listaFechada.end())
                    continue;
                long long soma = static_cast<long long>(atual->gCost) + CalcularDistancia(atual, v);
                int g = static_cast<int>(std::min<long long>(soma, INT_MAX));
                if (!(g < v->gCost)) continue;
                v->origem = atual;
                v->gCost = g;
                v->hCost = CalcularDistancia(v, destino);
                if (std::find(listaAberta.begin(), listaAberta.end(), v) == listaAberta.end())
                    listaAberta.push_back(v);
            }
        }
        return nullptr;
    }

    static std::vector<Ponto*> RetornarCaminho(Ponto* destino) {
        std::vector<Ponto*> caminho{destino};
        while (caminho.back()->origem != nullptr) caminho.push_back(caminho.back()->origem);
        std::reverse(caminho.begin(), caminho.end());
        return caminho;
    }

    // The periodic re-route check while following `rota`; returns 0 to keep, 1 to drop the first
    // node, 2 to search again from *perto.
    int Verificar(Ponto* ultimoPonto, Vector3 origem, Vector3 icone, Ponto** perto) {
        Ponto* n = FindNearestPoint(origem);
        *perto = n;
        if (n != rota[0] && n != ultimoPonto) return 2;
        Vector3 s = rota[1]->posicao, f = rota[0]->posicao;
        float a = (icone.x - s.x) * (icone.x - s.x) + (icone.y - s.y) * (icone.y - s.y) +
                  (icone.z - s.z) * (icone.z - s.z);
        float b = (s.x - f.x) * (s.x - f.x) + (s.y - f.y) * (s.y - f.y) + (s.z - f.z) * (s.z - f.z);
        return a < b ? 1 : 0;
    }

    std::vector<std::unique_ptr<Ponto>> pontos;
    std::vector<std::unique_ptr<Ponto>> avulsos;  // the stray nodes of FindNearestPoint
    std::vector<Ponto*> listaAberta;
    std::vector<Ponto*> listaFechada;
    std::vector<Ponto*> rota;
};

}  // namespace rodovia::literal
