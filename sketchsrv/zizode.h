/*
 * Gives a host program one reference-counted object through which it drives the 2D editor. An edit
 * command usually runs as a group: a Start call passes the host's variables to be filled, a Change
 * call brings the chosen values back, and a Cancel call ends it. The methods mostly hand their
 * arguments straight on, and the object itself stores nothing but its reference count. Two objects
 * in one process therefore act on the same editor and see each other's effects. The symbol and
 * detail calls generally need a running editor and otherwise do nothing or return a code.
 */
#pragma once
// TZiZode2D, the object behind IZiZode2D: the host's edit commands through
// the command bridge, the settings file, and the element editor's symbol
// and detail operations. It acts on the current editor and the process's
// one kernel.
#include <atomic>

#include "sketchsrv/include/edit2d.h"

namespace sketch {

// Being final matters to Release: delete this always destroys exactly this type, with no derived
// part left over.
class TZiZode2D final : public edit2d::IZiZode2D {
 public:
  // Objects must come from new, because the last Release deletes them; one on the stack or inside
  // another object would be freed wrongly. A new object starts with a count of 0, so its creator
  // has to take a reference first.
  TZiZode2D();
  ~TZiZode2D();

  edit2d::HRESULT32 QueryInterface(const char* iid, void** out) override;
  // Returns the count after the increment, so the first call gives 1.
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override;

  void bt2D_StartMove(int16_t* select, int16_t* movcopy, int16_t* movdrag) override;
  void bt2D_ChangeMoveSelection(int16_t select, int16_t movcopy, int16_t movdrag) override;
  void bt2D_CancelMove() override;
  // The order of the declarations here has no effect on callers: each one overrides a virtual
  // method of IZiZode2D, and that interface fixes the layout. A changed signature fails to compile
  // because of override.
  void bt2D_CancelRota() override;
  void bt2D_ChangeRotaSelection(int16_t select, int16_t rotacopy, int16_t rotadrag, int16_t clkwise,
                                double angle) override;
  void bt2D_StartRota(int16_t* select, int16_t* rotacopy, int16_t* rotadrag, int16_t* clkwise,
                      double* angle) override;
  void bt2D_StartMirr(int16_t* select, int16_t* mirrcopy) override;
  void bt2D_CancelMirr() override;
  void bt2D_ChangeMirrSelection(int16_t select, int16_t mirrcopy) override;
  void bt2D_StartStretch(int16_t* select) override;
  void bt2D_ChangeStretchSelection(int16_t select) override;
  void bt2D_CancelStretch() override;
  void bt2D_StartEras(int16_t* select) override;
  void bt2D_ChangeErasSelection(int16_t select) override;
  void bt2D_CancelEras() override;
  void bt2D_StartOsnp(int16_t* endp, int16_t* schnittp, int16_t* linmitte, int16_t* kreismitte,
                      int16_t* senkrecht) override;
  void bt2D_ChangeOsnpSelection(int16_t endp, int16_t schnittp, int16_t linmitte, int16_t kreismitte,
                                int16_t senkrecht) override;
  void bt2D_CancelOsnp() override;
  void bt2D_StartGrid(int16_t* gridSnap, int16_t* gridShow, int16_t* angSnap, int16_t* angDist,
                      int16_t* scaletype, std::string& gridDist) override;
  // gridDist crosses the interface as a std::string reference, so host and editor must be built
  // with the same standard library and a matching string layout.
  int16_t bt2D_ChangeGridSelection(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist,
                                   int16_t* scaletype, std::string& gridDist) override;
  void bt2D_CancelGrid() override;
  int16_t bt2D_LoadSymbol(const char* symbol, int16_t draw) override;
  void bt2D_SaveSymbol(int16_t delatrs, const char* symbol) override;
  void bt2D_LoadIniFile(int32_t* initButton, int16_t* ansicht, int16_t* massstab, int16_t* auxlines,
                        int16_t scaletype, int16_t gridcolor, int16_t bigcurs, int16_t curscolor,
                        int16_t inpstyl) override;
  // initButton comes last here but first in bt2D_LoadIniFile, so the two argument lists cannot be
  // copied from one another.
  int16_t bt2D_SaveIniFile(int16_t ansicht, int16_t massstab, int16_t auxlines, int32_t initButton) override;
  void bt2D_SetBoundingbox(double x, double y, double z) override;
  void bt2D_DeleteSymbol(const char* symbol) override;
  void bt2D_StartTrim(int16_t* select, double* chamfr, double* filrad, int16_t* scaletype) override;
  void bt2D_CancelTrim() override;
  void bt2D_ChangeTrimSelection(int16_t select, double* chamfr, double* filrad) override;
  void bt2D_StartElement(int16_t elementTyp, int16_t* numUserLines, int16_t* linetype, int16_t* color,
                         int16_t* clkwise, double* factor) override;
  void bt2D_ChangeElementSelection(int16_t elementTyp, int16_t linetype, int16_t color, int16_t clkwise,
                                   double factor) override;
  void bt2D_CancelElement() override;
  void bt2D_StartHatch(int16_t* select, int16_t* hatchType, int16_t* color, double* angle,
                       double* factor) override;
  void bt2D_ChangeHatchSelection(int16_t select, int16_t hatchType, int16_t color, double angle,
                                 double factor) override;
  void bt2D_CancelHatch() override;
  void bt2D_Add_auxlines(int16_t direction) override;
  void bt2D_Mirr(int16_t tocurr) override;
  void bt2D_MirrBox() override;
  void bt2D_SetSymbolToGrey() override;
  void bt2D_SetMirror() override;
  int16_t bt2D_InitZakUtl(const char* iniFileName) override;
  int16_t bt2D_ZakUtlGen2D(const char* zakDetail, int16_t display) override;
  void bt2D_ZakUtlRestoreLyrs(int16_t display) override;
  void bt2D_GetElementProperties(int16_t* linetype, int16_t* color, double* factor) override;
  void bt2D_GetProperties() override;
  void bt2D_GetHatchProperties(int16_t* hatchType, int16_t* color, double* angle, double* factor) override;
  // factor stands before anzTeiler here and in the change call, but after it in
  // bt2D_GetMarkerProperties.
  void bt2D_StartMarker(int16_t* select, int16_t* numUserLines, int16_t* linetype, int16_t* color,
                        double* factor, int16_t* anzTeiler) override;
  void bt2D_ChangeMarkerSelection(int16_t select, int16_t linetype, int16_t color, double factor,
                                  int16_t anzTeiler) override;
  void bt2D_CancelMarker() override;
  void bt2D_StartTrennlinie() override;
  void bt2D_CancelTrennlinie() override;
  void bt2D_setWallDims() override;
  void bt2D_StartWandlinie() override;
  void bt2D_CancelWandlinie() override;
  int16_t bt2D_StartHatchAdd(int16_t* select, int16_t* hType, const char* lyrName) override;
  void bt2D_ChangeHatchAddSelection(int16_t select, int16_t hType) override;
  void bt2D_CancelHatchAdd() override;
  int16_t bt2D_strGetHatchAddName(std::string& str, int16_t hatchNr) override;
  void bt2D_GetHatchAddProperties(int16_t* hType) override;
  void bt2D_GetMarkerProperties(int16_t* select, int16_t* linetype, int16_t* color, int16_t* anzTeiler,
                                double* factor) override;
  void bt2D_pressDistMeas() override;

 private:
  // Being atomic, the count can be changed from several threads at once, and only one Release sees
  // it reach 0. This covers the count alone and puts no order on edit commands.
  std::atomic<uint32_t> refs_{0};
};

}  // namespace sketch
