#pragma once
// The visualisation program on the session bus. It is an outside program
// that serves its classes as the automation bridge does (bridge.h): a
// service named after its ProgID, whose root object makes objects of that
// ProgID (CreateObject) and whose objects answer GetIDsOfNames, Invoke and
// Release. Its operations are named as those of TVisProgram, TVisObject,
// TVisMaterial and TVisConstructor (vislink.h):
//
//   program      IsAttached() -> b, Attach(x window), SetState(i), HasScene() -> b,
//                DiscardScene(), WantsNewScene() -> b, NewScene() -> o, MakeCurrent(o),
//                SetupValue(i, i), SetupCommand(i), SetupLimit(i), SetupSwitch(i),
//                NewMaterial() -> o, NewConstructor() -> o, Group(s, ao) -> o,
//                Finish(), Notify(i), Objects() -> ao
//   object       SetMode(i), SetMatrix(ad 16, rows), InsertIntoWorld(b), IsGroup() -> b,
//                Children() -> ao, Name() -> s, MaterialTextures() -> as
//   material     SetColour(i), Colour() -> i, SetColourBack(i), SetAmbient(d),
//                SetDiffuse(d), SetSpecular(d), SetTransparency(i), SetModel(i)
//   constructor  AddPolygon(i n, ad 5 x n: x, y, z, u, v per point), AddHole(i k, i n, ad),
//                SetMaterial(i slot, o material, s texture), Finish(s name) -> b, Object() -> o
//
// A failed call raises EAutoError with the error's text.

#include <memory>
#include <string>

#include "automation/vislink.h"

namespace qx {

// The bus name of a ProgID: its parts, one that begins with a digit led by
// "_" ("Parvo.velmar.1" is served as "Parvo.velmar._1").
std::string VisServiceName(const std::string& progId);

// The program when its service is on the session bus (running or
// activatable); none when the bus cannot be reached or no such service is
// there.
std::unique_ptr<TVisProgram> FindVisProgramOnBus(const std::string& progId = "Parvo.velmar.1");
// The service is on the bus, running or activatable.
bool VisProgramOnBus(const std::string& progId = "Parvo.velmar.1");

// Makes the visualisation commands find the program on the session bus.
void InstallBusVisProgram();

}  // namespace qx
