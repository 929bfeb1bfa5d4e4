#pragma once
// Fixture records of designhost and the tests: a box object file with a
// colour per side (optionally the sides textured with one picture), and a
// checker picture for the texture.
#include <QColor>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace fixture {

// Writes an object file of a box w x d x h (metres) standing on the plan
// origin's corner; each side its own colour, or the texture named on all
// (a UTF-8 name, stored in CP1250 as object files hold names).
inline bool WriteBoxFile(const std::string& path, float w, float d, float h, const std::string& texture = {}) {
  struct V { float x, y, z, u, v; };
  std::vector<V> vs;
  std::vector<int32_t> faces;
  const float c[8][3] = {{0, 0, 0}, {w, 0, 0}, {w, d, 0}, {0, d, 0}, {0, 0, h}, {w, 0, h}, {w, d, h}, {0, d, h}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int q = 0; q < 6; ++q) {
    const int32_t base = int32_t(vs.size());
    for (int k = 0; k < 4; ++k) vs.push_back({c[quads[q][k]][0], c[quads[q][k]][1], c[quads[q][k]][2], uv[k][0], uv[k][1]});
    const int32_t m = texture.empty() ? q : 0;
    faces.insert(faces.end(), {base, base + 1, base + 2, m, base, base + 2, base + 3, m});
  }
  const QColor colours[6] = {QColor(150, 150, 150), QColor(230, 80, 60), QColor(240, 200, 60),
                             QColor(80, 180, 90), QColor(70, 130, 220), QColor(200, 120, 200)};
  std::vector<LmMaterial> mats;
  for (int i = 0; i < (texture.empty() ? 6 : 1); ++i) {
    LmMaterial m{};
    m.color[0] = float(colours[i].redF()), m.color[1] = float(colours[i].greenF()), m.color[2] = float(colours[i].blueF());
    if (!texture.empty()) m.color[0] = m.color[1] = m.color[2] = 1, m.texture = 0, m.textureSwitch = 1;
    mats.push_back(m);
  }
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> chunks;
  auto bytes = [](const void* p, size_t n) { return std::vector<uint8_t>((const uint8_t*)p, (const uint8_t*)p + n); };
  chunks.push_back({DV_CHUNK_VERTICES, bytes(vs.data(), vs.size() * sizeof(V))});
  chunks.push_back({DV_CHUNK_FACES, bytes(faces.data(), faces.size() * 4)});
  chunks.push_back({DV_CHUNK_MATERIALS, bytes(mats.data(), mats.size() * sizeof(LmMaterial))});
  const std::string name = plat::Utf8ToAnsi(texture);
  if (!texture.empty()) chunks.push_back({DV_CHUNK_TEXTURES, bytes(name.c_str(), name.size() + 1)});
  std::vector<uint8_t> file(64 + 16 * chunks.size());
  std::memcpy(file.data(), "DVOF", 4);
  const uint32_t head[3] = {1, uint32_t(chunks.size()), 0};
  std::memcpy(file.data() + 4, head, 12);
  for (size_t i = 0; i < chunks.size(); ++i) {
    const uint32_t entry[4] = {chunks[i].first, uint32_t(file.size()), uint32_t(chunks[i].second.size()), 0};
    std::memcpy(file.data() + 64 + 16 * i, entry, 16);
    file.insert(file.end(), chunks[i].second.begin(), chunks[i].second.end());
  }
  FILE* f = plat::OpenFileStreamNative(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

// An 8 x 8 checker of two colours, 64 pixels a side.
inline bool WriteCheckerPng(const std::string& path) {
  QImage img(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) img.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(240, 240, 230) : qRgb(160, 40, 30));
  return img.save(QString::fromStdString(path), "PNG");
}

}  // namespace fixture
