// The feature options: the enum the command, variable and function rows use,
// and the check of whether this build has one.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/build_options.hh"

namespace jo {

enum class Opt : uint8_t {
  None,  // always built
  Abb,
  Cal,
  Col,
  Cry,
  Deb,
  Dir,
  Ext,
  Fen,
  Fho,
  Fra,
  Has,
  Hil,
  Hsp,
  Ise,
  Lbi,
  Mag,
  Mou,
  Nar,
  Nex,
  Osd,
  Pos,
  Pri,
  Rcs,
  Reg,
  Scr,
  Spa,
  Spe,
  Tag,
  Tim,
  Typ,
  Und,
  Wor,
};

inline constexpr bool hasOption(Opt o) {
  switch (o) {
    case Opt::None: return true;
    case Opt::Abb: return kHasAbb;
    case Opt::Cal: return kHasCal;
    case Opt::Col: return kHasCol;
    case Opt::Cry: return kHasCry;
    case Opt::Deb: return kHasDeb;
    case Opt::Dir: return kHasDir;
    case Opt::Ext: return kHasExt;
    case Opt::Fen: return kHasFen;
    case Opt::Fho: return kHasFho;
    case Opt::Fra: return kHasFra;
    case Opt::Has: return kHasHas;
    case Opt::Hil: return kHasHil;
    case Opt::Hsp: return kHasHsp;
    case Opt::Ise: return kHasIse;
    case Opt::Lbi: return kHasLbi;
    case Opt::Mag: return kHasMag;
    case Opt::Mou: return kHasMou;
    case Opt::Nar: return kHasNar;
    case Opt::Nex: return kHasNex;
    case Opt::Osd: return kHasOsd;
    case Opt::Pos: return kHasPos;
    case Opt::Pri: return kHasPri;
    case Opt::Rcs: return kHasRcs;
    case Opt::Reg: return kHasReg;
    case Opt::Scr: return kHasScr;
    case Opt::Spa: return kHasSpa;
    case Opt::Spe: return kHasSpe;
    case Opt::Tag: return kHasTag;
    case Opt::Tim: return kHasTim;
    case Opt::Typ: return kHasTyp;
    case Opt::Und: return kHasUnd;
    case Opt::Wor: return kHasWor;
  }
  return false;
}

// The names reported by &opt, in option order, each followed by a newline.
inline constexpr std::string_view kOptionNames[] = {
    "abb", "cal", "col", "cry", "deb", "dir", "ext", "fen", "fho", "fra", "has", "hil", "hsp", "ise", "lbi", "mag", "mou", "nar", "nex", "osd", "pos", "pri", "rcs", "reg", "scr", "spa", "spe", "tag", "tim", "typ", "und", "wor",
};

}  // namespace jo
