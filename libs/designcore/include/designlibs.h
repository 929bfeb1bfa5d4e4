// The design libraries' names, one constant each, as dc_bind and
// dc_bind_override take them. A name is the library's file name without
// its "lib" and ".so": dc_bind reads "roofgen" and "libroofgen.so" as one
// library, so these bare forms are the only ones callers need.
#ifndef DESIGNLIBS_H
#define DESIGNLIBS_H

namespace dclib {

inline constexpr const char kDesignCore[] = "designcore";  // libdesigncore.so
inline constexpr const char kDesignDlg[] = "designdlg";    // libdesigndlg.so
inline constexpr const char kRoofGen[] = "roofgen";        // libroofgen.so
inline constexpr const char kFitout[] = "fitout";          // libfitout.so

}  // namespace dclib

#endif  // DESIGNLIBS_H
