package tracklayer.standin;

// Stands in for the engine's player class, which publishes the running activity.
public final class Player {
  public static android.app.Activity currentActivity;

  private Player() {}
}
