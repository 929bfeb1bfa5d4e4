// dvisdump FILE [PREFIX]: lists the chunks of an object file (.lmo, .ovo,
// .x3k) and, when it holds a mesh, writes its plan, elevation and
// axonometric projections as PREFIX_plan.png, PREFIX_elevation.png and
// PREFIX_axonometric.png (PREFIX defaults to FILE without its ending).
// Names on the command line are UTF-8; the library takes them as CP1250
// platform texts, and its texts are printed in UTF-8 again.
#include <cstdio>
#include <string>

#include "libs/designvis/include/designvis.h"
#include "platform/text/codepage.h"

namespace {
const char* KindName(uint32_t kind) {
  switch (kind) {
    case DV_CHUNK_VERTICES: return "vertices";
    case DV_CHUNK_FACES: return "faces";
    case DV_CHUNK_MATERIALS: return "materials";
    case DV_CHUNK_TEXTURES: return "texture names";
    case DV_CHUNK_TEXT: return "text";
    default: return "other";
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: dvisdump FILE [PNG-PREFIX]\n");
    return 2;
  }
  const std::string file = plat::Utf8ToSingleByte(1250, argv[1]);
  auto utf8 = [](const std::string& s) { return plat::SingleByteToUtf8(1250, s); };
  char text[256] = {};
  LmoHeader header{};
  int32_t count = 0;
  LmoChunk* chunks = nullptr;
  if (!LMOGetChunksInfo(file.c_str(), text, &header, &count, &chunks)) {
    std::fprintf(stderr, "dvisdump: %s: %s\n", argv[1], utf8(text).c_str());
    return 1;
  }
  std::printf("file: %s\nversion: %u\nchunks: %d\n", argv[1], header.version, count);
  std::printf("%5s %8s %10s %10s  %s\n", "no", "kind", "offset", "size", "");
  for (int32_t i = 0; i < count; ++i)
    std::printf("%5d %8u %10u %10u  %s\n", i, chunks[i].kind, chunks[i].offset, chunks[i].size,
                KindName(chunks[i].kind));
  if (text[0]) std::printf("text: %s\n", utf8(text).c_str());
  LMOFreeGotChunkList(&chunks);

  char scratch[512] = {};
  lmobjtyp* obj = nullptr;
  if (!lmLoadObj(file.c_str(), scratch, 1, &header, &obj, nullptr)) {
    std::fprintf(stderr, "dvisdump: %s: %s\n", argv[1], utf8(scratch).c_str());
    return 1;
  }
  LmObjInfo info{};
  lmGetObjInfo(obj, &info);
  std::printf("vertices: %d\nfaces: %d\nmaterials: %d\ntexture names: %d\n", info.vertices, info.faces,
              info.materials, info.textures);
  int rc = 0;
  if (info.hasGeometry) {
    std::printf("box: %g %g %g .. %g %g %g\n", info.min[0], info.min[1], info.min[2], info.max[0], info.max[1],
                info.max[2]);
    std::string prefix = argc == 3 ? plat::Utf8ToSingleByte(1250, argv[2]) : file.substr(0, file.rfind('.'));
    lmiobjtyp* inst = nullptr;
    lmMakeIObj(obj, 0, nullptr, 0, 0, 1, 0, nullptr, &inst);
    lmiobjtyp* list[2] = {inst, nullptr};
    const struct {
      const char* name;
      int32_t view, mode;
    } views[] = {{"plan", DV_VIEW_PLAN, DV_DRAW_WIRE},
                 {"elevation", DV_VIEW_ELEVATION, DV_DRAW_WIRE},
                 {"axonometric", DV_VIEW_AXONOMETRIC, DV_DRAW_FLAT}};
    for (const auto& v : views) {
      std::string png = prefix + "_" + v.name + ".png";
      if (dvis_project_png(list, v.view, v.mode, 400, 300, png.c_str()) != 0) {
        std::fprintf(stderr, "dvisdump: cannot write %s\n", utf8(png).c_str());
        rc = 1;
      } else {
        std::printf("written: %s\n", utf8(png).c_str());
      }
    }
    lmDelIObj(&inst, nullptr);
  }
  lmDelObj(&obj);
  return rc;
}
