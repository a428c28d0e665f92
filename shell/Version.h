#pragma once
// The program's version text. Every language file (data file, help file,
// manual) must carry exactly this text in WFP_VERSION of its W_VERSION window.

inline constexpr const char* programVersionText = "Heron 1.0";
