package android.os;

import java.util.Arrays;
import tracklayer.standin.Stage;

// Stands in for the platform's vibration effects: each effect prints as the
// call that made it, so the call that plays it shows which one it got.
public final class VibrationEffect {
  private final String made;

  private VibrationEffect(String made) { this.made = made; }

  @Override
  public String toString() { return made; }

  public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
    return made("createOneShot(" + milliseconds + ", " + amplitude + ")");
  }

  public static VibrationEffect createWaveform(long[] timings, int repeat) {
    return made("createWaveform(" + Arrays.toString(timings) + ", " + repeat + ")");
  }

  public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
    return made("createWaveform(" + Arrays.toString(timings) + ", " + Arrays.toString(amplitudes) + ", " + repeat + ")");
  }

  private static VibrationEffect made(String call) {
    Stage.record(call);
    return new VibrationEffect(call);
  }
}
