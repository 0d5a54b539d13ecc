// Mesh splitting: how long breaking a block takes in the frame of the hit.

#include <benchmark/benchmark.h>

#include "engine/split/hull.h"
#include "engine/split/hull_cutting.h"

namespace {

// A box as modelled: 24 vertices (own ones per face) with every channel set.
eng::MeshData Box() {
    eng::MeshData m;
    const eng::Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            const eng::Vec3 n = axes[a] * sign;
            const eng::Vec3 u = axes[(a + 1) % 3] * sign;
            const eng::Vec3 v = glm::cross(n, u);
            const uint32_t base = static_cast<uint32_t>(m.vertices.size());
            const eng::Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const eng::Vec2& c : corners) {
                m.vertices.push_back((n + u * c.x + v * c.y) * 0.5f);
                m.normals.push_back(n);
                m.tangents.push_back(eng::Vec4(u, 1));
                m.uvs.push_back(c * 0.5f + 0.5f);
                m.colors.push_back(eng::Color(1, 1, 1, 1));
            }
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    m.RecalculateBounds();
    return m;
}

// A box broken the way a block is: four planes through its centre, each cutting
// every piece made so far, caps filled.
void BM_Box4Planes(benchmark::State& state) {
    const eng::HullPtr box = eng::CreateFastHull(Box());
    const eng::LocalPlane planes[] = {
        {{0.02f, 0.01f, 0}, glm::normalize(eng::Vec3(0.3f, 1, 0.2f))},
        {{0.02f, 0.01f, 0}, glm::normalize(eng::Vec3(1, -0.4f, 0.5f))},
        {{0.02f, 0.01f, 0}, glm::normalize(eng::Vec3(-0.2f, 0.3f, 1))},
        {{0.02f, 0.01f, 0}, glm::normalize(eng::Vec3(0.7f, 0.6f, -0.4f))},
    };
    size_t pieces = 0;
    for (auto _ : state) {
        const auto result = eng::CutHulls({box}, planes);
        pieces = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_Box4Planes)->Name("Split/Box4Planes")->Unit(benchmark::kMicrosecond);

}  // namespace
