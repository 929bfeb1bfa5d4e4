#pragma once
// The link to the visualisation program: the drawing's 3D model goes over
// layer by layer (one object per colour, each with a material of its colour
// and a texture from the texture file), and textures assigned there can be
// read back into the texture file.
//
// The visualisation program is an outside program. Its operations are the
// named operations of TVisProgram and the objects it hands out; the program
// reaches it as a session-bus service named after its ProgID
// ("Parvo.velmar.1") through the automation bridge. Without it the commands
// say that it is not installed.
//
// Texture file: an ini text chosen once (its name in "Velmar32.ini",
// section "VELMARVIS", key "TextureFile"); one section per layer, named by
// the layer's 8-character name with its blanks; "Farbe<n>" the texture
// name and "Skalierung<n>" the scale of colour n (0..256).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class IniFile;
}

// ---- The visualisation program's operations -----------------------------------------------
struct TVisPoint {
  float x, y, z, u, v;
};

class TVisObject {
 public:
  virtual ~TVisObject() = default;
  virtual void SetMode(int32_t mode) = 0;            // 113 on every object and group
  virtual void SetMatrix(const float m[16]) = 0;     // 4 x 4, rows
  virtual void InsertIntoWorld(bool flag) = 0;
  // Read-back: groups hold an object list, objects a name and materials.
  virtual bool IsGroup() { return false; }
  virtual std::vector<std::shared_ptr<TVisObject>> Children() { return {}; }
  virtual std::u16string Name() { return {}; }
  virtual std::vector<std::u16string> MaterialTextures() { return {}; }
};
using TVisObjectPtr = std::shared_ptr<TVisObject>;

class TVisMaterial {
 public:
  virtual ~TVisMaterial() = default;
  virtual void SetColour(int32_t rgb) = 0;
  virtual int32_t Colour() = 0;
  virtual void SetColourBack(int32_t rgb) = 0;
  virtual void SetAmbient(float v) = 0;   // 0.2
  virtual void SetDiffuse(float v) = 0;   // 0.4
  virtual void SetSpecular(float v) = 0;  // 0.4
  virtual void SetTransparency(int32_t v) = 0;
  virtual void SetModel(int32_t v) = 0;   // 17
};
using TVisMaterialPtr = std::shared_ptr<TVisMaterial>;

class TVisConstructor {
 public:
  virtual ~TVisConstructor() = default;
  virtual void AddPolygon(int32_t n, const TVisPoint* pts) = 0;
  virtual void AddHole(int32_t k, int32_t n, const TVisPoint* pts) = 0;
  virtual void SetMaterial(int32_t slot, const TVisMaterialPtr& m, const std::u16string& texture) = 0;
  // Finishes under a name; true when it holds geometry.
  virtual bool Finish(const std::u16string& name) = 0;
  virtual TVisObjectPtr Object() = 0;
};
using TVisConstructorPtr = std::shared_ptr<TVisConstructor>;

class TVisProgram {
 public:
  virtual ~TVisProgram() = default;
  virtual bool IsAttached() = 0;
  virtual void Attach(uint64_t window) = 0;
  virtual void SetState(int32_t state) = 0;  // 0 before, 31 after
  virtual bool HasScene() = 0;
  virtual void DiscardScene() = 0;
  virtual bool WantsNewScene() = 0;
  virtual TVisObjectPtr NewScene() = 0;
  virtual void MakeCurrent(const TVisObjectPtr& scene) = 0;
  virtual void SetupValue(int32_t a, int32_t b) = 0;
  virtual void SetupCommand(int32_t id) = 0;
  virtual void SetupLimit(int32_t v) = 0;
  virtual void SetupSwitch(int32_t id) = 0;
  virtual TVisMaterialPtr NewMaterial() = 0;
  virtual TVisConstructorPtr NewConstructor() = 0;
  virtual TVisObjectPtr Group(const std::u16string& name, const std::vector<TVisObjectPtr>& objects) = 0;
  virtual void Finish() = 0;            // after the transfer
  virtual void Notify(int32_t code) = 0;  // 0x40000 after the transfer
  virtual std::vector<TVisObjectPtr> Objects() = 0;  // the root object list
};

// How the commands find the program; tests install a stand-in. The default
// finds none.
using TVisProgramFactory = std::unique_ptr<TVisProgram> (*)();
void SetVisProgramFactory(TVisProgramFactory f);
// Whether the program is there at all, asked before the texture file is
// (none: the factory decides).
using TVisProgramPresence = bool (*)();
void SetVisProgramPresence(TVisProgramPresence p);

// ---- The start form ---------------------------------------------------------------------------
// Shown during the transfer: the current step, the progress (0..100) and a
// "Storno" button that sets the cancel flag. Cancelled() lets waiting window
// messages through first, so a press reaches the flag between steps.
class TVisStartForm {
 public:
  virtual ~TVisStartForm() = default;
  virtual void SetLabel(const std::string& utf8) = 0;
  // Clears the cancel flag, sets the progress to 0, hides the button and
  // shows the form.
  virtual void ShowStart() = 0;
  virtual void ShowCancelButton() = 0;
  virtual void SetProgress(int percent) = 0;
  virtual int Progress() const = 0;
  virtual void Cancel() = 0;
  virtual bool Cancelled() = 0;
  virtual void Hide() = 0;
  // Shows the hidden form again as it was (after a question asked meanwhile,
  // which the form standing on top would cover).
  virtual void Reshow() = 0;
};
// The form the transfer shows; the default one has no window and is never
// cancelled.
using TVisStartFormFactory = std::unique_ptr<TVisStartForm> (*)();
void SetVisStartFormFactory(TVisStartFormFactory f);

// ---- Texture file ------------------------------------------------------------------------------
struct TTextureEntry {
  std::string name;
  double scale = 1;
};
constexpr int kTextureColours = 257;
using TTextureTable = std::vector<TTextureEntry>;  // 257 entries

std::string GetTextureFile();
std::string ChooseTextureFile();
// Fills the table from the layer's section: "Dummy<n>" and 1 for what is
// missing. False (the table filled up to there) for a scale that is no
// number.
bool ReadTextureTable(plat::IniFile& file, const std::string& section, TTextureTable& table);
// Splits an object name "...|drawing|layer|colour" into its layer and
// colour parts; false when the name does not end so.
bool SplitObjectName(const std::string& name, std::string& layer, std::string& colour);
void StoreObjectTexture(plat::IniFile& file, TVisObject& object);
void WalkObjectList(plat::IniFile& file, const std::vector<TVisObjectPtr>& list, int depth = 0);
void SaveTexturesFromVis();

// ---- The transfer ---------------------------------------------------------------------------------
// The texture projection of a unit normal and scale: a 3 x 3 matrix, rows.
void TextureProjection(double nx, double ny, double nz, double scale, double out[9]);
// The transfer of the open drawing; false when it did not run (no texture
// file, no program, cancelled).
bool VisTransfer();
