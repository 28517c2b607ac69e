#pragma once
// The label kinds a localized text component can sit next to, and the
// letter-case rules applied to a looked-up text. Scene files give both as
// numbers.

// Text_UI is a plain interface label; Text_Mesh_pro_ui a rich interface
// label; Text_Mesh_pro a rich text placed in the 3D scene.
enum class TypeText { Text_UI = 0, Text_Mesh_pro_ui = 1, Text_Mesh_pro = 2 };

// None leaves the text as it is. FirstCap upper-cases the first character;
// FirstCapOnly lower-cases the whole text first. AllCap and AllLow case
// the whole text.
enum class StateCapText { None = 0, FirstCap = 1, FirstCapOnly = 2, AllCap = 3, AllLow = 4 };
