#pragma once
// The library's two editor objects (the editor main object and the
// element-command object), how they are made from the class ids registered
// in the classes root, and the check that the editor is there and new
// enough before the element dialog opens.
#include <stdexcept>
#include <string>

#include "sketchsrv/include/edit2d.h"

namespace elemedit {

// A failed editor call that ends the handler it happened in.
class TComError : public std::runtime_error {
 public:
  explicit TComError(edit2d::HRESULT32 hr) : std::runtime_error("editor call failed"), hr_(hr) {}
  edit2d::HRESULT32 Code() const { return hr_; }

 private:
  edit2d::HRESULT32 hr_;
};

// One interface pointer: assigning adds a reference to the new object and
// releases the old one; assigning the same object does nothing.
template <class I>
class TEditorPtr {
 public:
  TEditorPtr() = default;
  TEditorPtr(const TEditorPtr&) = delete;
  TEditorPtr& operator=(const TEditorPtr&) = delete;
  ~TEditorPtr() { Reset(); }
  void Assign(I* p) {
    if (p == p_) return;
    if (p) p->AddRef();
    I* old = p_;
    p_ = p;
    if (old) old->Release();
  }
  void Reset() { Assign(nullptr); }
  I* get() const { return p_; }
  I* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the calls of the start and set-up sequences: an empty pointer raises.
  I* Checked() const {
    if (!p_) throw TComError(edit2d::kE_POINTER);
    return p_;
  }

 private:
  I* p_ = nullptr;
};

struct TEditorObjects {
  TEditorPtr<edit2d::IEdit2DMain> main;
  TEditorPtr<edit2d::IZiZode2D> zizode;
};
// The library's pair (empty when it loads, released when it unloads).
TEditorObjects& Editor();

// Makes the object of clsid from the in-process server at serverPath (the
// class's InProcServer32 default) and gives it as IUnknown in out.
using TEditorFactory = edit2d::HRESULT32 (*)(const std::string& serverPath, const char* clsid, void** out);
// Tests give a stand-in; nullptr restores the library loader.
void SetEditorFactory(TEditorFactory factory);

// The class's registered server ("" when none).
std::string EditorServerPath(const char* clsid);
// Creates an object of the class, asks it for iid and leaves it in out
// (referenced once). E_NOINTERFACE answers nullptr; other failures raise.
void* CreateEditorObject(const char* clsid, const char* iid);

// The check before the dialog opens: the editor's class is registered, its
// object can be made and it takes interface version 0.1. Shows the reason
// and answers false otherwise; on success the main object stays in Editor().
bool ElementDialogCheck();

// Shows an editor call's failure to the user.
void ReportComError(const TComError& e);

}  // namespace elemedit
