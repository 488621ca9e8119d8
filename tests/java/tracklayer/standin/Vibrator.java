package tracklayer.standin;

import java.util.Arrays;

// Stands in for the system vibrator service; records each call.
public final class Vibrator {
  static String failure = "";

  public void vibrate(long milliseconds) { called("vibrate(" + milliseconds + ")"); }

  public void vibrate(long[] pattern, int repeat) { called("vibrate(" + Arrays.toString(pattern) + ", " + repeat + ")"); }

  public void vibrate(android.os.VibrationEffect effect) { called("vibrate(" + effect + ")"); }

  public void cancel() { Stage.record("cancel()"); }

  private static void called(String call) {
    Stage.record(call);
    if (failure.equals("motor null")) throw new NullPointerException("stand-in vibrator without a motor");
    if (failure.equals("busy")) throw new IllegalStateException("stand-in vibrator is busy");
  }
}
