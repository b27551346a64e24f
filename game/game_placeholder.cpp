// The game's rules and model; filled by the model and rules files of this folder.
namespace zv {}
