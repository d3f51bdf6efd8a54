// The list of dictionaries and the ignore dictionary.
#include "core/editor.hh"
#include "display/message_line.hh"
#include "spell/spell_messages.hh"
#include "spell/spell_state.hh"

namespace jo {

// Keeps the editor's dictionaries in an owning linked list, with the ignore dictionary beside it,
// in a SpellState created on first use. listDictionary just lists a name; its file is read when
// loadAllDictionaries meets an entry without DICT_LOADED.
SpellState& spellState(Editor& ed) {
  if (!ed.spell) ed.spell = std::make_unique<SpellState>();
  return *ed.spell;
}

SpellDictionary* findDictionary(Editor& ed, std::string_view name) {
  for (SpellDictionary* d = spellState(ed).dictionaries.get(); d; d = d->next.get())
    if (d->fileName == name) return d;
  return nullptr;
}

SpellDictionary& listDictionary(Editor& ed, const std::string& name, bool makeEmpty) {
  SpellState& s = spellState(ed);
  auto d = std::make_unique<SpellDictionary>();
  d->fileName = name;
  // An empty dictionary counts as loaded, so no file is looked for; DICT_NEW makes the first save
  // settle its name.
  if (makeEmpty) {
    d->makeEmpty(kFirstTableSize);
    d->flags = DICT_LOADED | DICT_NEW;
  }
  // The newest goes to the front, where lookups start and where the spell command adds words.
  d->next = std::move(s.dictionaries);
  s.dictionaries = std::move(d);
  return *s.dictionaries;
}

void dropDictionary(Editor& ed, SpellDictionary* d) {
  SpellState& s = spellState(ed);
  // A walk holds a bare pointer into the list, which could be left dangling, so it is ended first.
  if (s.findWords.dict) s.findWords.reset();
  for (std::unique_ptr<SpellDictionary>* p = &s.dictionaries; *p; p = &(*p)->next)
    if (p->get() == d) {
      *p = std::move(d->next);
      return;
    }
}

bool dictionariesChanged(const Editor& ed) {
  // Reads ed.spell directly, so asking does not create the state.
  if (!ed.spell) return false;
  for (const SpellDictionary* d = ed.spell->dictionaries.get(); d; d = d->next.get())
    if (d->flags & DICT_CHANGED) return true;
  return false;
}

int loadAllDictionaries(Editor& ed) {
  SpellState& s = spellState(ed);
  if (!s.ignore) {
    s.ignore = std::make_unique<SpellDictionary>();
    s.ignore->makeEmpty(kFirstTableSize);
    s.ignore->flags = DICT_LOADED;
  }
  for (SpellDictionary* d = s.dictionaries.get(); d;) {
    SpellDictionary* next = d->next.get();
    if (!(d->flags & DICT_LOADED) && loadDictionary(ed, *d) <= 0) {
      // The others stay as they are; the message is this one's.
      dropDictionary(ed, d);
      return 0;
    }
    d = next;
  }
  if (!s.dictionaries) return mlWrite(ed, ML_ERROR, spellmsg::kNoDictionaries);
  return 1;
}

}  // namespace jo
