// The type library: every class of "Velmar32" with its interface, help text
// and factory.
#include "automation/application.h"
#include "automation/comserver.h"
#include "automation/qxobjects.h"

namespace qx {

TObj NewDrawingObject();  // objects.cpp

namespace {
// Local to this file because it adds only the interface and ProgID. Its default constructor is
// what lets Make build it like the other classes.
class TQxApplication : public TQxObject {
 public:
  TQxApplication() : TQxObject(IfApplication(), ProgIdOf("QxApplication")) {}
};

// Works only for types with a default constructor. TQxEntity takes its interface and ProgID as
// arguments, so it is registered with lambdas instead. Every call of the factory builds a new
// object.
template <class T>
aut::TFactory Make() {
  return [] { return std::make_shared<T>(); };
}

// The interface is stored by address, so it must outlive the registration; a temporary would leave
// a dangling pointer. The predeclared flag is passed on inverted.
void Add(const char* cls, const TInterface& iface, aut::TFactory f, const char* help = "", bool predeclared = false) {
  aut::RegisterClass({ProgIdOf(cls), help, &iface, std::move(f), !predeclared});
}
}  // namespace

void RegisterVelmarClasses() {
  Add("VelmarComServer", IfServer(), Make<TVelmarComServer>(), "objekt ComServer", true);
  Add("QxApplication", IfApplication(), Make<TQxApplication>(), "", true);
  Add("QxDrawing", IfDrawing(), [] { return NewDrawingObject(); }, "", true);
  Add("QxLayer", IfLayer(), Make<TQxLayer>(), "", true);
  Add("QxCadids", IfCadids(), Make<TQxCadids>());
  Add("QxEntity", IfEntity(), [] { return std::make_shared<TQxEntity>(IfEntity(), ProgIdOf("QxEntity")); },
      "obecná entita", true);
  Add("QxEntities", IfEntities(), Make<TQxEntities>());
  Add("QxAttrib", IfAttrib(), Make<TQxAttrib>());
  Add("QxSymbolDef", IfSymbolDef(), Make<TQxSymbolDef>());
  Add("QxPoint", IfPoint(), Make<TQxPoint>(), "trojrozměrný vektor hodnot double");
  Add("QxVec4", IfVec4(), Make<TQxVec4>(), "čtyřrozměrný vektor hodnot double");
  Add("QxMat4x4", IfMat4x4(), Make<TQxMat4x4>(), "matice 4×4 hodnot double");
  Add("QxPointVec", IfPointVec(), Make<TQxPointVec>(), "čtyřrozměrný vektor bodů o třech souřadnicích");
  Add("QxPointMat", IfPointMat(), Make<TQxPointMat>(), "matice 4×4 bodů o třech souřadnicích");
  Add("QxPolylineVertex", IfPolylineVertex(), Make<TQxPolylineVertex>());
  for (const TEntityClass& c : EntityClasses()) {
    const TInterface* iface = c.iface;
    const std::string cls = c.className;
    // One C++ type serves all entity classes; the captured interface and class name tell them
    // apart. The name is captured as a string copy, so the factory doesn't depend on the loop
    // variable. In this loop only QxSlab is predeclared.
    Add(c.className, *iface, [iface, cls] { return std::make_shared<TQxEntity>(*iface, ProgIdOf(cls)); },
        iface->help.c_str(), cls == "QxSlab");
  }
}

}  // namespace qx
