#pragma once
// Registers the sound and vibration managers.
void RegisterFeedbackComponents();
