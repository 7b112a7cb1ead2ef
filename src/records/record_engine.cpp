// Record engine (placeholder).
